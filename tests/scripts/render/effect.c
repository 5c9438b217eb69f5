// A material whose effect paints every pixel in a colour of its skill: the cube shows that colour, and without
// shaders (NOSHADER) it falls back to its skin.
//@ video
//@ fixture hall.wmb
//@ fixture cube.mdl
//@ write paint.fx "float4 vecSkill1; float4x4 matWorldViewProj;\nfloat4 Move(float4 p : POSITION) : POSITION { return mul(p, matWorldViewProj); }\nfloat4 Paint() : COLOR { return vecSkill1; }\ntechnique t { pass p { VertexShader = compile vs_2_0 Move(); PixelShader = compile ps_2_0 Paint(); } }"
//@ pixel painted.png 400 300 0 0 255 8
//@ pixel plain.png 400 300 255 0 0 40
//@ log done
#include "expect.h"

MATERIAL* paint = {
    effect = "paint.fx";
}

ENTITY* cube;

void main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(&camera->x, vector(-400, 0, 128));
    camera->pan = 0;
    float* skill = (float*)paint->skill;
    skill[0] = 0;
    skill[1] = 0;
    skill[2] = 1;
    skill[3] = 1;
    cube = ent_create("cube.mdl", vector(-300, 0, 128), NULL);
    cube->material = paint;
    wait(3);
    file_for_screen("painted.png", -1);
    wait(2);
    camera->flags |= NOSHADER;
    wait(3);
    file_for_screen("plain.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
