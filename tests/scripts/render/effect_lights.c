// An effect sees the lights of its object: here it paints the cube in the colour of the first one, or of the sun. It
// also sees the matrix that the script hands it, until the script takes it back.
//@ video
//@ fixture cube.mdl
//@ pixel sun.png 400 300 128 128 128 3
//@ pixel lamp.png 400 300 255 64 0 3
//@ pixel handed.png 400 300 255 128 64 3
//@ pixel taken.png 400 300 255 128 64 3
//@ log done
#include "expect.h"
#include "cube_view.h"

float handed[16];  // a local would move while the function waits

void main() {
    level_load(NULL);
    wait(1);
    MATERIAL* paint = mtl_create();
    expect(effect_load(paint, "float4 vecLightColor[8]; float4 Paint() : COLOR { return vecLightColor[0]; } technique t { pass p { PixelShader = compile ps_2_0 Paint(); } }"), 1);
    ENTITY* cube = cube_in_view("cube.mdl");
    cube->material = paint;
    wait(3);
    file_for_screen("sun.png", -1);
    wait(2);

    ENTITY* lamp = ent_create(NULL, vector(0, 40, 0), NULL);
    lamp->lightrange = 100;
    lamp->red = 255;
    lamp->green = 64;
    lamp->blue = 0;
    wait(3);
    file_for_screen("lamp.png", -1);
    wait(2);

    int i;
    for (i = 0; i < 16; i++) handed[i] = 0;
    handed[0] = 1;
    handed[1] = 0.5;
    handed[2] = 0.25;
    handed[3] = 1;
    expect_true(mat_effect(handed) == handed);
    MATERIAL* row = mtl_create();
    expect(effect_load(row, "float4x4 matEffect; float4 Paint() : COLOR { return matEffect[0]; } technique t { pass p { PixelShader = compile ps_2_0 Paint(); } }"), 1);
    cube->material = row;
    wait(3);
    file_for_screen("handed.png", -1);
    wait(2);
    // Taken back, the matrix is no longer read: the effect keeps what it was given last.
    expect_true(mat_effect(NULL) == NULL);
    handed[1] = 0;
    wait(3);
    file_for_screen("taken.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
