// An effect that declares matTangent gets the tangents of what it draws, on models and on level meshes alike: here
// it paints their size along each axis, which is 0 without tangents: the cube and the far wall are blue, along the
// engine's y, and the ceiling red, along x.
//@ video
//@ fixture tangent_hall.wmb
//@ fixture cube.mdl
//@ write tangents.fx "float4x4 matWorldViewProj; float4x4 matTangent;\nvoid Place(inout float4 p : POSITION, inout float4 t : TEXCOORD2) { p = mul(p, matWorldViewProj); }\nfloat4 Show(float4 t : TEXCOORD2) : COLOR { return float4(abs(t.xyz), 1); }\ntechnique t { pass p { VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 Show(); } }"
//@ pixel shown.png 400 300 0 0 255 8
//@ pixel shown.png 100 300 0 0 255 8
//@ pixel shown.png 400 100 255 0 0 8
//@ log done
#include "expect.h"

MATERIAL* tangents = {
    effect = "tangents.fx";
}

ENTITY* cube;

void main() {
    warn_level = 0;  // the material asks for no normal map
    level_load("tangent_hall.wmb");
    wait(1);
    vec_set(&camera->x, vector(-400, 0, 128));
    vec_set(&camera->pan, vector(0, 0, 0));
    cube = ent_create("cube.mdl", vector(-300, 0, 128), NULL);
    cube->material = tangents;
    wait(3);
    file_for_screen("shown.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
