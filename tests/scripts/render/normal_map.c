// A material with NORMALMAP turns the model's second skin into a normal map before the effect reads it as entSkin2:
// an even grey, which has no relief, becomes the normal that points straight out, (128, 128, 255). Without the flag
// the effect reads the grey as it is.
//@ video
//@ fixture relief_cube.mdl
//@ write show.fx "texture entSkin2; float4x4 matWorldViewProj;\nsampler layer = sampler_state { Texture = <entSkin2>; MagFilter = Point; };\nvoid Place(inout float4 p : POSITION, inout float2 uv : TEXCOORD0) { p = mul(p, matWorldViewProj); }\nfloat4 Show(float2 uv : TEXCOORD0) : COLOR { return tex2D(layer, uv); }\ntechnique t { pass p { VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 Show(); } }"
//@ pixel grey.png 400 300 128 128 128 8
//@ pixel normals.png 400 300 128 128 255 8
//@ log done
#include "expect.h"
#include "cube_view.h"

MATERIAL* plain = {
    effect = "show.fx";
}

MATERIAL* relief = {
    effect = "show.fx";
    flags = NORMALMAP;
}

void main() {
    level_load(NULL);
    wait(1);
    ENTITY* cube = cube_in_view("relief_cube.mdl");
    cube->material = plain;
    wait(3);
    file_for_screen("grey.png", -1);
    wait(2);
    cube->material = relief;
    wait(3);
    file_for_screen("normals.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
