// A decal shadow belongs to the decal mode: when the mode changes it goes, and when the mode comes back the entity
// has it again where it stands. Seen from 250 above the floor of a level, a cube 80 to the left of the middle stands
// over 160 ... 200, 280 ... 320. A shadow halves the floor's grey of 116 or 166; the side view sees it below the cube.
//@ video
//@ fixture room.wmb
//@ fixture cube.mdl
//@ log done
//@ area none.png 160 280 40 40 none 70 70 70 15
//@ area decal.png 390 340 20 8 all 70 70 70 15
//@ area decal.png 220 330 40 20 none 70 70 70 15
//@ area stencil.png 160 280 40 40 none 70 70 70 15
//@ area stencil.png 390 390 20 20 all 70 70 70 15
//@ area genius.png 330 220 40 40 all 70 70 70 15
//@ area genius_none.png 330 220 40 40 none 70 70 70 15
include <expect.wdl>;

entity* caster;

function top_view() {
    vec_set(camera.x, vector(0, 0, 250));
    vec_set(camera.pan, vector(0, -90, 0));
}

function main() {
    shadow_stencil = 0;
    level_load("room.wmb");
    wait(1);
    sun_angle.pan = 0;
    sun_angle.tilt = 60;
    caster = ent_create("cube.mdl", vector(0, 80, 60), NULL);
    caster.shadow = on;
    top_view();
    wait(3);

    // Without shadows the decal is gone from where the cube stood.
    shadow_stencil = -1;
    caster.y = 0;
    wait(3);
    file_for_screen("none.png", -1);
    wait(2);

    // Back in the decal mode the cube, which has not moved, has its shadow again.
    shadow_stencil = 0;
    vec_set(camera.x, vector(-300, 0, 200));
    camera.tilt = -30;
    wait(3);
    file_for_screen("decal.png", -1);
    wait(2);

    // A stencil shadow is the only one: the decal does not stay behind beside it.
    top_view();
    caster.y = 80;
    wait(3);
    shadow_stencil = 1;
    caster.y = 0;
    wait(3);
    file_for_screen("stencil.png", -1);
    wait(2);

    // A camera inside the cube hides it and keeps its shadow below; a change of mode takes that shadow too, though
    // the cube is not drawn.
    shadow_stencil = 0;
    wait(3);
    camera.genius = caster;
    vec_set(camera.x, caster.x);
    wait(3);
    file_for_screen("genius.png", -1);
    wait(2);
    shadow_stencil = -1;
    wait(3);
    file_for_screen("genius_none.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
