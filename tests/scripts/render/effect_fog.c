// An effect reads the fog colour of what it draws in vecFogColor, with w 1 while there is fog and 0 without: here
// it paints that colour, and the alpha as blue, with the device's own fog off.
//@ video
//@ fixture cube.mdl
//@ write fog.fx "float4 vecFogColor; float4x4 matWorldViewProj;\nfloat4 Place(float4 p : POSITION) : POSITION { return mul(p, matWorldViewProj); }\nfloat4 Paint() : COLOR { return float4(vecFogColor.x, vecFogColor.y, vecFogColor.w, 1); }\ntechnique t { pass p { FogEnable = False; VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 Paint(); } }"
//@ pixel clear.png 400 300 0 0 0 8
//@ pixel foggy.png 400 300 255 128 255 8
//@ log done
#include "expect.h"
#include "cube_view.h"

MATERIAL* paint = {
    effect = "fog.fx";
}

void main() {
    level_load(NULL);
    wait(1);
    ENTITY* cube = cube_in_view("cube.mdl");
    cube->material = paint;
    wait(3);
    file_for_screen("clear.png", -1);
    wait(2);
    camera->fog_start = 10;
    camera->fog_end = 1000;
    vec_set(d3d_fogcolor1, vector(0, 128, 255));
    fog_color = 1;
    wait(3);
    file_for_screen("foggy.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
