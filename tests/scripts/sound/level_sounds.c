// A level's sound sources loop while the ear is in their range, four at a time at most.
//@ video
//@ without -NS
//@ fixture sound_room.wmb
//@ fixture tone.wav
#include "expect.h"

void main() {
    level_load("sound_room.wmb");
    wait(8);
    expect(num_sounds, 4);
    snd_stopall(1);
    wait(1);
    expect(num_sounds, 0);
    wait(8);
    expect(num_sounds, 4);  // the camera still hears them, so they start again
    sys_exit(NULL);
}
