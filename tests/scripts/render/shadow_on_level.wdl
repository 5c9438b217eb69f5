// A cube above the floor mesh of a level casts a decal shadow onto it; a shadow laid again onto nothing is gone.
//@ video
//@ fixture room.wmb
//@ fixture cube.mdl
//@ area shot.png 394 342 12 6 all 60 60 60 40
//@ area gone.png 394 342 12 6 none 60 60 60 30
//@ log done
include <expect.wdl>;

entity* caster;

function main() {
    shadow_stencil = 0;
    level_load("room.wmb");
    wait(1);
    caster = ent_create("cube.mdl", vector(0, 0, 60), NULL);
    caster.shadow = on;
    vec_set(camera.x, vector(-300, 0, 200));
    vec_set(camera.pan, vector(0, -30, 0));
    wait(3);
    expect_near(caster.floor_dist, 60, 0.5);
    expect(num_particles, 1);
    file_for_screen("shot.png", -1);
    wait(2);

    // With decal_clip 0 no triangle faces the shadow closely enough: when it is laid again it takes none, and the
    // shadow where the cube stood goes.
    decal_clip = 0;
    caster.z = 61;
    wait(3);
    file_for_screen("gone.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
