// Playing, pausing and stopping on the device; a stereo file loads but cannot be played.
//@ without -NS
//@ fixture tone.wav
//@ fixture tone8.wav
//@ fixture tone.ogg
//@ fixture stereo.wav
//@ fixture stereo.ogg
//@ log MM mixer opened
//@ log CD_Open
//@ log "Can't play sound  (mono wav/ogg only)"
//@ log "Can't play sound  (mono wav/ogg only)"
#include "expect.h"

void main() {
    warn_level = 0;  // the error is then only logged
    SOUND* tone = snd_create("tone.wav");
    SOUND* ogg = snd_create("tone.ogg");
    expect_true(snd_create("tone8.wav") != NULL && ogg != NULL);

    var first = snd_play(tone, 100, -100);
    var second = snd_play(ogg, 0, 0);
    expect_true(first != 0 && second != 0 && second != first);
    wait(2);
    expect(num_sounds, 2);
    expect(snd_pause(first), 0);
    expect(snd_playing(first), 0);
    expect(snd_start(first), 0);
    expect(snd_playing(first), 1);
    expect(snd_pause(12345), -1);
    snd_tune(second, 0, 100, 0);
    snd_stop(second);
    expect(snd_playing(second), 0);
    expect(snd_stopall(4), 4);
    expect(snd_playing(first), 0);

    long* description;
    long* samples;
    expect(snd_buffer(ogg, &description, &samples), 1);
    expect(description[0], 36);
    expect_true(*samples != 0);

    master_vol = 50;  // the mixer's line, put back when the engine closes
    wait(1);
    expect(cd_play(1, 2), 0);  // there is no drive
    expect(cd_track(), 0);
    expect(cd_pause(), 1);  // and so nothing to hold or go on with
    expect(cd_start(), 1);
    expect(cd_track(), 0);

    expect(snd_play(snd_create("stereo.wav"), 100, 0), 0);
    expect(snd_play(snd_create("stereo.ogg"), 100, 0), 0);
    sys_exit(NULL);
}
