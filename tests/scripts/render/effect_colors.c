// An effect reads the colours of the entity's material in vecDiffuse and vecAmbient: here it paints the diffuse red
// and the ambient green of the material.
//@ video
//@ fixture cube.mdl
//@ write colors.fx "float4 vecDiffuse; float4 vecAmbient; float4x4 matWorldViewProj;\nfloat4 Place(float4 p : POSITION) : POSITION { return mul(p, matWorldViewProj); }\nfloat4 Paint() : COLOR { return float4(vecDiffuse.r, vecAmbient.g, 0, 1); }\ntechnique t { pass p { VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 Paint(); } }"
//@ pixel colors.png 400 300 255 128 0 8
//@ log done
#include "expect.h"
#include "cube_view.h"

MATERIAL* paint = {
    effect = "colors.fx";
    diffuse_red = 255;
    diffuse_green = 0;
    diffuse_blue = 0;
    ambient_red = 0;
    ambient_green = 128;
    ambient_blue = 0;
}

void main() {
    level_load(NULL);
    wait(1);
    ENTITY* cube = cube_in_view("cube.mdl");
    cube->material = paint;
    wait(3);
    file_for_screen("colors.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
