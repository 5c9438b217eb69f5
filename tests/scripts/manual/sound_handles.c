// A play handle is a whole number in a var, so it prints as 0 through "%.0f" and is lost in an int; a sound of two
// channels, WAV or Ogg, is refused by every kind of play with malfunction 71.
//@ without -NS
//@ fixture tone.wav
//@ fixture stereo.wav
//@ fixture stereo.ogg
//@ fixture cube.mdl
//@ log first 0 second 0
//@ log handle 1
//@ log as 0.000977
//@ log W71: Can't play sound stereo_wav
//@ log W71: Can't play sound stereo_ogg
//@ log W71: Can't play sound stereo_wav
#include "expect.h"

SOUND* tone = "tone.wav";
SOUND* stereo_wav = "stereo.wav";
SOUND* stereo_ogg = "stereo.ogg";

void main() {
    warn_level = 0;
    level_load(NULL);
    wait(1);
    var first = snd_play(tone, 50, 0);
    var second = snd_loop(tone, 50, 0);
    diag_var("\nfirst %.0f", first);
    diag_var(" second %.0f", second);
    diag_var("\nhandle %.0f", first * 1024);
    diag_var(" as %f", first);
    expect_true(first != 0);
    expect_true(first != second);
    expect(snd_playing(first), 1);
    int truncated = first;
    expect(truncated, 0);
    snd_stop(second);
    expect(snd_playing(second), 0);

    ENTITY* speaker = ent_create("cube.mdl", NULL, NULL);
    expect(snd_play(stereo_wav, 50, 0), 0);
    expect(snd_loop(stereo_ogg, 50, 0), 0);
    ent_playsound(speaker, stereo_wav, 100);
    sys_exit(NULL);
}
