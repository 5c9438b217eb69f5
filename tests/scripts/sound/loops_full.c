// With 2D loops on every channel, entity loops of the same sound, or of another of its format and length, take channels
// over and play on the buffers that are there: making a buffer anew, while so many play, waits for most of a second on
// the system's mixer.
//@ without -NS
//@ fixture room.wmb
//@ fixture cube.mdl
//@ fixture tone.wav
#include "expect.h"

void main() {
    level_load("room.wmb");
    wait(1);
    SOUND* tone = snd_create("tone.wav");
    SOUND* again = snd_create("tone.wav");
    int i;
    for (i = 0; i < 32; i++) snd_loop(tone, 5, 0);
    wait(2);
    expect(num_sounds, 32);
    void* last_buffer = pdsbs;
    ENTITY* crates[16];
    var loops[16];
    for (i = 0; i < 16; i++) crates[i] = ent_create("cube.mdl", vector(100, -80 + 10 * i, 0), NULL);
    wait(1);
    for (i = 0; i < 16; i++) loops[i] = ent_playloop(crates[i], tone, 100);
    wait(2);
    expect(num_sounds, 32);
    for (i = 0; i < 16; i++) expect(snd_playing(loops[i]), 1);
    expect_true(pdsbs == last_buffer);

    // Another sound of the same file takes the entity loops' channels over.
    for (i = 0; i < 16; i++) {
        ent_remove(crates[i]);
        crates[i] = ent_create("cube.mdl", vector(100, -80 + 10 * i, 0), NULL);
    }
    wait(1);
    for (i = 0; i < 16; i++) loops[i] = ent_playloop(crates[i], again, 100);
    wait(2);
    expect(num_sounds, 32);
    for (i = 0; i < 16; i++) expect(snd_playing(loops[i]), 1);
    expect_true(pdsbs == last_buffer);

    // And back: new 2D loops cut off the oldest, then the entity loops.
    for (i = 0; i < 32; i++) snd_loop(tone, 5, 0);
    wait(2);
    expect(num_sounds, 32);
    for (i = 0; i < 16; i++) expect(snd_playing(loops[i]), 0);
    expect_true(pdsbs == last_buffer);
    sys_exit(NULL);
}
