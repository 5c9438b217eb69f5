// A view whose bitmap is a cube map draws into the face that its POS_X chooses, in face widths, and keeps its POS_X.
// A stage then shows the +X face of the cube map: dark while the view draws the -X face, red once it draws +X.
//@ video
//@ fixture cube.mdl
//@ area other_face.png 380 280 40 40 all 0 0 0 8
//@ area own_face.png 380 280 40 40 some 100 0 0 40
//@ area own_face.png 380 280 40 40 none 0 0 0 8
//@ log done
#include "expect.h"

void main() {
    level_load(NULL);
    wait(1);
    ENTITY* red = ent_create("cube.mdl", vector(100, 0, 0), NULL);
    red->scale_x = red->scale_y = red->scale_z = 3;

    BMAP* strip = bmap_createblack(384, 64, 32);
    BMAP* cube = bmap_to_cubemap(strip);
    expect_true(cube != NULL);
    VIEW* probe = view_create(-1);
    probe->bmap = cube;
    probe->arc = 90;
    probe->flags |= SHOW;
    probe->pos_x = 0;

    MATERIAL* show = mtl_create();
    show->skin1 = cube;
    expect(effect_load(show, "texture mtlSkin1;\nsamplerCUBE faces = sampler_state { Texture = <mtlSkin1>; };\nfloat4 Show() : COLOR { return texCUBE(faces, float3(1, 0, 0)); }\ntechnique t { pass p { PixelShader = compile ps_2_0 Show(); } }"), 1);
    VIEW* post = view_create(10);
    post->flags |= PROCESS;
    post->material = show;
    camera->stage = post;
    wait(3);
    expect(probe->pos_x, 0);
    file_for_screen("other_face.png", -1);
    wait(2);

    probe->pos_x = 128;
    wait(3);
    expect(probe->pos_x, 128);
    file_for_screen("own_face.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
