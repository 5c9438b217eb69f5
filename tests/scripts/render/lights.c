// Dynamic lights as scripts see them: the nearest to the camera, the lights of an entity, and the light count.
//@ video
//@ fixture cube.mdl
//@ log done
#include "expect.h"

ENTITY* lamp(var x, var y) {
    ENTITY* light = ent_create(NULL, vector(x, y, 0), NULL);
    light->lightrange = 100;
    light->red = 255;
    return light;
}

void main() {
    level_load(NULL);
    wait(1);
    vec_set(camera->x, vector(-300, 0, 0));
    ENTITY* cube = ent_create("cube.mdl", vector(0, 0, 0), NULL);
    ENTITY* far_lamp = lamp(150, 0);
    ENTITY* side_lamp = lamp(0, 60);
    ENTITY* spot = lamp(-60, 0);
    spot->flags2 |= SPOTLIGHT;
    wait(3);

    expect(num_lights, 3);
    expect(view_to_light(NULL, 1, 0), 3);
    expect_true(hit->entity == spot);
    expect(view_to_light(NULL, 3, 0), 1);
    expect_true(hit->entity == far_lamp);
    expect(view_to_light(NULL, 4, 0), 0);
    expect(view_to_light(NULL, 9, 0), 0);
    VIEW* at_light = view_create(1);
    expect(view_to_light(at_light, 2, 0), 2);
    expect_true(at_light->genius == side_lamp);
    expect(at_light->y, 60);
    expect(view_to_light(NULL, 1, SPOTLIGHT), 1);  // SPOTLIGHT of the second flag word makes a spot light
    expect_true(hit->entity == spot);

    // The cube lists the three, nearest first.
    expect_true(ent_nextlight(cube, 2) == far_lamp);
    expect_true(ent_nextlight(cube, 3) == NULL);

    ent_remove(far_lamp);
    wait(3);
    expect(num_lights, 2);
    expect(view_to_light(NULL, 3, 0), 0);

    diag("\ndone");
    sys_exit(NULL);
}
