// Sound alone, a second stream into the same bitmap, tuning, and handles that are never reused.
//@ video
//@ fixture tone.wav
//@ fixture halves.avi
//@ fixture halves_mjpeg.avi
//@ log tone.wav audio opened
//@ log halves_mjpeg.avi video opened
#include "expect.h"

void main() {
    var sound = media_play("tone.wav", NULL, 50);
    expect_true(sound != 0);
    expect(media_playing(sound), 1);
    expect(media_tune(sound, 80, 200, -1), sound);

    BMAP* canvas = bmap_createblack(64, 48, 32);
    var first = media_loop("halves.avi", canvas, 0);
    var second = media_play("halves_mjpeg.avi", canvas, 0);
    expect_true(first != 0 && second != 0 && second != first);
    expect(media_playing(first), 0);
    expect(media_pause(second), second);
    expect(media_start(second), second);
    expect(media_stop(second), second);
    expect(media_playing(second), 0);
    expect(media_stop(second), 0);

    while (media_playing(sound) != 0) wait(1);
    expect(num_mediastreams, 0);
    sys_exit(NULL);
}
