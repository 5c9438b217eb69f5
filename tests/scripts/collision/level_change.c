// A trigger event that loads another level in the middle of a turn or a move: the entities of the new level, which
// may lie where the old ones did, are left as they were made.
//@ fixture room.wmb
//@ fixture cube.mdl
#include "expect.h"

#define FRESH 8
ENTITY* fresh[FRESH];
int reload = 0;

void reload_level() {
    if (event_type != EVENT_TRIGGER || !reload) return;
    reload = 0;
    level_load("room.wmb");
    int i;
    for (i = 0; i < FRESH; i++) {
        fresh[i] = ent_create("cube.mdl", vector(-400 + i * 100, -300, 100), NULL);
        fresh[i].pan = 45;
    }
}

void expect_fresh_untouched() {
    int i;
    for (i = 0; i < FRESH; i++) {
        expect(fresh[i].pan, 45);
        expect_vec(fresh[i].x, vector(-400 + i * 100, -300, 100), 0);
    }
}

// A beam beside the wall, which a turn by 90 degrees pushes off it, and a trigger in range of it.
ENTITY* set_up() {
    ENTITY* post = ent_create("cube.mdl", vector(0, 300, 100), NULL);
    post.event = reload_level;
    post.emask |= ENABLE_TRIGGER;
    post.trigger_range = 500;
    ENTITY* beam = ent_create("cube.mdl", vector(0, 494, 100), NULL);
    beam.scale_x = 4;
    beam.pan = 10;
    c_updatehull(beam, 1);
    reload = 1;
    return beam;
}

void main() {
    level_load("room.wmb");
    wait(1);
    ENTITY* beam = set_up();
    expect(c_rotate(beam, vector(90, 0, 0), ACTIVATE_TRIGGER + GLIDE), 0);
    expect(result, 0);
    expect_fresh_untouched();

    level_load("room.wmb");
    wait(1);
    beam = set_up();
    expect(c_move(beam, vector(0, -50, 0), NULL, ACTIVATE_TRIGGER + GLIDE), 0);
    expect_fresh_untouched();
    sys_exit(NULL);
}
