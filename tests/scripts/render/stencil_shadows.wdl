// A cube above a red floor casts its shadow by the sun, which stands 60 degrees high in the east: a decal straight
// below it, or by either stencil method where the sun's light is blocked. Either darkens the floor to half. Through
// the effect of mat_shadow the shade becomes a mask whose alpha is blended twice, so it darkens by a quarter.
//@ video
//@ fixture cube.mdl
//@ log done
//@ pixel decal.png 400 345 87 0 0
//@ pixel decal.png 250 345 174 0 0
//@ pixel pass.png 400 355 87 0 0
//@ pixel pass.png 300 300 174 0 0
//@ pixel pass.png 400 300 255 0 0
//@ pixel fail.png 400 355 87 0 0
//@ pixel fail.png 300 300 174 0 0
//@ pixel none.png 400 355 174 0 0
//@ pixel mask.png 400 355 131 0 0
//@ pixel mask.png 300 300 174 0 0
//@ pixel mask.png 400 300 255 0 0
include <expect.wdl>;

entity* floor;
entity* caster;

function main() {
    shadow_stencil = 0;  // before the floor is first found
    level_load(NULL);
    wait(1);
    sun_angle.pan = 0;
    sun_angle.tilt = 60;
    floor = ent_create("cube.mdl", vector(0, 0, -16), NULL);
    floor.scale_x = 10;
    floor.scale_y = 10;
    floor.unlit = on;
    caster = ent_create("cube.mdl", vector(0, 0, 60), NULL);
    caster.shadow = on;
    camera.x = 0;
    camera.y = 0;
    camera.z = 500;
    camera.pan = 0;
    camera.tilt = -90;

    // A decal shadow lies straight below, so it is seen from the side.
    camera.x = -300;
    camera.z = 200;
    camera.tilt = -30;
    wait(3);
    expect_near(caster.floor_dist, 60, 0.5);
    expect(num_particles, 1);
    file_for_screen("decal.png", -1);
    wait(2);
    camera.x = 0;
    camera.z = 500;
    camera.tilt = -90;
    shadow_stencil = 1;
    wait(3);
    file_for_screen("pass.png", -1);
    wait(2);
    shadow_stencil = 2;
    wait(3);
    file_for_screen("fail.png", -1);
    wait(2);
    shadow_stencil = -1;
    wait(3);
    file_for_screen("none.png", -1);
    wait(2);

    // With an effect on mat_shadow the shade goes to a mask, which the effect lays over the view.
    effect_load(mat_shadow, "technique t { pass p { ColorOp[0] = SelectArg1; ColorArg1[0] = Texture; AlphaOp[0] = SelectArg1; AlphaArg1[0] = Texture; } }");
    shadow_stencil = 1;
    wait(3);
    file_for_screen("mask.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
