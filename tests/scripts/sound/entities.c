// Entity sounds are heard within ten units a percent of volume; a loop starts however distant, and ends with its entity.
//@ without -NS
//@ fixture room.wmb
//@ fixture cube.mdl
//@ fixture tone.wav
#include "expect.h"

void main() {
    level_load("room.wmb");
    wait(1);
    SOUND* tone = snd_create("tone.wav");
    ENTITY* distant = ent_create("cube.mdl", vector(300, 300, 0), NULL);  // 600 from the ear by the sum of the axes
    ENTITY* nearby = ent_create("cube.mdl", vector(100, 0, 0), NULL);
    wait(1);
    expect_true(ent_playsound(distant, tone, 50) > 0);
    wait(2);
    expect(num_sounds, 0);
    var loop = ent_playloop(distant, tone, 50);
    expect_true(loop < 0);
    wait(2);
    expect(num_sounds, 1);
    ent_remove(distant);
    wait(2);
    expect(num_sounds, 0);
    ent_playsound(nearby, tone, 50);
    wait(2);
    expect(num_sounds, 1);
    snd_stopall(2);
    wait(2);
    expect(num_sounds, 0);
    sys_exit(NULL);
}
