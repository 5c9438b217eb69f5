// A draw event may free or replace what its entity is being drawn with: the entity itself, its model and its meshes,
// its skin, its material, the effect of its skin's material or the view. The drawing then leaves the entity out for
// the rest of that frame, as it does for a removed one, and the engine goes on; an entity that is still there is drawn
// again in the next frames. A view material's event may reload or drop the effect that the view draws with.
//@ video
//@ fixture cube.mdl
//@ fixture green_cube.mdl
//@ fixture sprite.bmp
//@ write skin.fx "texture entSkin1; float4x4 matWorldViewProj;\nsampler skin = sampler_state { Texture = <entSkin1>; };\nvoid Place(inout float4 p : POSITION, inout float2 uv : TEXCOORD0) { p = mul(p, matWorldViewProj); }\nfloat4 Paint(float2 uv : TEXCOORD0) : COLOR { return tex2D(skin, uv); }\ntechnique t { pass p { VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 Paint(); } }"
//@ log done
#include "expect.h"
#include "cube_view.h"

#define PURGE 1
#define RELOAD 2
#define MORPH 3
#define REMOVE 4
#define CLONE 5
#define CLONE_SKIN 6
#define MORPH_CLONE 7
#define RELOAD_CLONE 8
#define REMOVE_SKIN 9
#define REMOVE_MATERIAL 10
#define REMOVE_SKIN_MATERIAL 11
#define REMOVE_FRAME 12
#define RELOAD_SKIN_EFFECT 13
#define DROP_SKIN_EFFECT 14
#define RELOAD_VIEW_EFFECT 15
#define DROP_VIEW_EFFECT 16
#define REMOVE_VIEW 17
#define CASES 17

var which;
BMAP* spare;
MATERIAL* lender;  // the material of the skin or of the view, whose effect the case takes away

var draw_event(MATERIAL* material) {
    var chosen = which;
    which = 0;
    if (chosen == PURGE) ent_purge(my);
    if (chosen == RELOAD || chosen == RELOAD_CLONE) ent_reload(my);
    if (chosen == MORPH || chosen == MORPH_CLONE) ent_morph(my, "green_cube.mdl");
    if (chosen == REMOVE) ent_remove(my);
    if (chosen == CLONE) ent_clone(my);
    if (chosen == CLONE_SKIN) ent_cloneskin(my);
    if (chosen == REMOVE_SKIN || chosen == REMOVE_FRAME) bmap_remove(spare);
    if (chosen == REMOVE_MATERIAL) mtl_remove(material);
    if (chosen == REMOVE_SKIN_MATERIAL) mtl_remove(ent_mtlset(my, NULL, 1));
    if (chosen == RELOAD_SKIN_EFFECT || chosen == RELOAD_VIEW_EFFECT) effect_load(lender, "skin.fx");
    if (chosen == DROP_SKIN_EFFECT || chosen == DROP_VIEW_EFFECT) effect_load(lender, NULL);
    if (chosen == REMOVE_VIEW) ptr_remove(camera);
    return 0;
}

MATERIAL* with_event(MATERIAL* material) {
    material->event = draw_event;
    material->flags |= ENABLE_RENDER;
    return material;
}

/// The entity of a case, in view of the camera, with a material whose draw event does the case.
ENTITY* start_case(var chosen) {
    if (chosen == REMOVE_FRAME) {
        ENTITY* sprite = cube_in_view("sprite.bmp");
        ent_setskin(sprite, spare, 1);
        sprite->material = with_event(mtl_create());
        return sprite;
    }
    ENTITY* cube = cube_in_view("cube.mdl");
    if (chosen == RELOAD_VIEW_EFFECT || chosen == DROP_VIEW_EFFECT) {
        lender = mtl_create();
        lender->event = draw_event;
        lender->flags |= ENABLE_VIEW;
        effect_load(lender, "skin.fx");
        camera->material = lender;
        return cube;
    }
    if (chosen == MORPH_CLONE || chosen == RELOAD_CLONE) ent_clone(cube);
    MATERIAL* material = mtl_create();
    if (chosen == REMOVE_SKIN) {
        ent_cloneskin(cube);
        ent_setskin(cube, spare, 1);
        effect_load(material, "skin.fx");
    }
    if (chosen == REMOVE_SKIN_MATERIAL) {
        // The skin's material lends the subset its colours, and the entity's material brings the event.
        MATERIAL* colours = mtl_create();
        colours->flags |= 1 << 26;
        ent_cloneskin(cube);
        ent_mtlset(cube, colours, 1);
    }
    if (chosen == RELOAD_SKIN_EFFECT || chosen == DROP_SKIN_EFFECT) {
        // The skin's material draws with its effect, and the entity's material brings the event.
        lender = mtl_create();
        effect_load(lender, "skin.fx");
        ent_cloneskin(cube);
        ent_mtlset(cube, lender, 1);
    }
    cube->material = with_event(material);
    return cube;
}

void main() {
    level_load(NULL);
    wait(1);
    var chosen;
    for (chosen = 1; chosen <= CASES; chosen++) {
        spare = bmap_createblack(16, 16, 8888);
        ENTITY* entity = start_case(chosen);
        wait(2);
        diag("\ncase ");
        diag(str_for_num(NULL, chosen));
        which = chosen;
        wait(2);
        expect(which, 0);
        if (chosen != REMOVE && chosen != REMOVE_VIEW) {
            expect(num_visents, 1);
            ptr_remove(entity);
        }
        if (camera) camera->material = NULL;
        wait(1);
    }
    expect_true(camera == NULL);
    diag("\ndone");
    sys_exit(NULL);
}
