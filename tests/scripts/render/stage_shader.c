// A PROCESS stage whose material is defined with an effect file: nothing else uses that material, so the stage is
// the first to compile its effect. Here a pixel shader inverts TargetMap, the camera's picture, and then one paints
// all red.
//@ video
//@ fixture cube.mdl
//@ write invert.fx "texture TargetMap;\nsampler picture = sampler_state { Texture = <TargetMap>; };\nfloat4 Invert(float2 uv : TEXCOORD0) : COLOR { return 1 - tex2D(picture, uv); }\ntechnique t { pass p { PixelShader = compile ps_2_0 Invert(); } }"
//@ write red.fx "float4 Red() : COLOR { return float4(1, 0, 0, 1); }\ntechnique t { pass p { PixelShader = compile ps_2_0 Red(); } }"
//@ pixel inverted.png 400 40 255 255 127
//@ pixel inverted.png 400 300 155 255 255 40
//@ area red.png 0 0 800 600 all 255 0 0
//@ log done
#include "expect.h"
#include "cube_view.h"

MATERIAL* invert = {
    effect = "invert.fx";
}

MATERIAL* red = {
    effect = "red.fx";
}

VIEW* post = {
    layer = 10;
}

void main() {
    level_load(NULL);
    wait(1);
    cube_in_view("cube.mdl");
    post->flags |= PROCESS;
    post->material = invert;
    camera->stage = post;
    wait(3);
    file_for_screen("inverted.png", -1);
    wait(1);
    post->material = red;
    wait(3);
    file_for_screen("red.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
