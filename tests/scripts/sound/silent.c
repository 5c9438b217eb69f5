// Without sound a SOUND still exists and takes its number, and playing it gives 0 without an error.
//@ fixture tone.wav
//@ fixture tone.ogg
#include "expect.h"

SOUND* defined = "tone.wav";

long number(SOUND* sound) { return sound->handle & 0xFFFFF; }

void main() {
    SOUND* first = snd_create("tone.wav");
    SOUND* second = snd_create("TONE.OGG");
    expect_true(defined != NULL && first != NULL && second != NULL);
    expect(number(second), number(first) + 1);
    snd_remove(second);
    expect(number(snd_create("tone.ogg")), number(first) + 1);

    expect(snd_play(first, 100, 0), 0);
    expect(result, 0);
    expect(snd_loop(defined, 50, 0), 0);
    expect(snd_play(NULL, 100, 0), 0);
    expect_true(snd_create("tone.txt") == NULL);
    expect(num_sounds, 0);
    sys_exit(NULL);
}
