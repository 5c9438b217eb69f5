// A first pass named "..._repeat11" is drawn once for each skin of the model, with that skin as entSkin1 and the
// number of the drawing in iRepeat; each drawing adds a quarter of its skin and iRepeat / 16 of red over the blue of
// the empty level. Four skins give 64 of red, green and blue each, and 0 + 1 + 2 + 3 sixteenths of red.
// Without the repetition, a pass is drawn once and iRepeat holds its number.
//@ video
//@ fixture layered_cube.mdl
//@ write add.fx "texture entSkin1; int iRepeat; float4x4 matWorldViewProj;\nsampler skin = sampler_state { Texture = <entSkin1>; MagFilter = Point; };\nvoid Place(inout float4 p : POSITION, inout float2 uv : TEXCOORD0) { p = mul(p, matWorldViewProj); }\nfloat4 Add(float2 uv : TEXCOORD0) : COLOR { return tex2D(skin, uv) * 0.25 + float4(iRepeat / 16.0, 0, 0, 0); }\ntechnique t { pass p_repeat11 { AlphaBlendEnable = True; SrcBlend = One; DestBlend = One; ZWriteEnable = False; VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 Add(); } }"
//@ write once.fx "texture entSkin1; int iRepeat; float4x4 matWorldViewProj;\nsampler skin = sampler_state { Texture = <entSkin1>; MagFilter = Point; };\nvoid Place(inout float4 p : POSITION, inout float2 uv : TEXCOORD0) { p = mul(p, matWorldViewProj); }\nfloat4 Add(float2 uv : TEXCOORD0) : COLOR { return tex2D(skin, uv) * 0.25 + float4(0, iRepeat / 4.0, 0, 0); }\ntechnique t { pass a { AlphaBlendEnable = True; SrcBlend = One; DestBlend = One; ZWriteEnable = False; VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 Add(); }\n pass b { AlphaBlendEnable = True; SrcBlend = One; DestBlend = One; ZWriteEnable = False; VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 Add(); } }"
//@ pixel repeated.png 400 300 160 64 192 10
//@ pixel once.png 400 300 128 64 128 10
//@ log done
#include "expect.h"
#include "cube_view.h"

MATERIAL* repeated = {
    effect = "add.fx";
}

MATERIAL* twice = {
    effect = "once.fx";
}

ENTITY* cube;

void main() {
    level_load(NULL);
    wait(1);
    cube = cube_in_view("layered_cube.mdl");
    cube->material = repeated;
    wait(3);
    file_for_screen("repeated.png", -1);
    wait(2);
    cube->material = twice;
    wait(3);
    file_for_screen("once.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
