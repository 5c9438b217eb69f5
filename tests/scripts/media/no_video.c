// Without video a bitmap has no texture: a sound file still plays when it is handed one, and a video is refused.
//@ fixture tone.wav
//@ fixture halves.avi
//@ log tone.wav audio opened
//@ log halves.avi - no filter found
#include "expect.h"

void main() {
    BMAP* canvas = bmap_createblack(64, 48, 32);
    var sound = media_play("tone.wav", canvas, 50);
    expect_true(sound != 0);
    expect(media_playing(sound), 1);
    expect(media_play("halves.avi", canvas, 0), 0);
    expect(media_handle, sound);
    sys_exit(NULL);
}
