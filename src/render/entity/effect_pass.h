// Drawing through a material's effect: its technique for the object, the engine's named constants, and its passes.
#pragma once

#include "render/draw_context.h"

struct ID3DXEffect;
struct ID3DXMesh;

namespace tesmar {

/// Chooses the technique of `render_d3dxeffect` and fills the constants that it declares, for the object that is about
/// to be drawn with `matWorld` as its transform. `skin1` and `skin2` take the place of the entity's first two skins,
/// as a level polygon's texture and lightmap do. False if the object is to be drawn without the effect.
bool Effect_SetConstants(const DrawContext& object, BMAP* skin1 = nullptr, BMAP* skin2 = nullptr);

/// Draws subset `subset` of the mesh through every pass of the effect. False, with nothing drawn, if the effect
/// refuses the object. A first pass named "..._repeatNS" is drawn again for every S skins of the mesh: each time
/// `entSkin`N to `entSkin4` take the next skins, and `iRepeat` counts the drawings from 0; later passes are drawn once
/// with the first skins. Without such a name `iRepeat` is the number of the pass.
bool Effect_DrawSubset(DrawContext& object, ID3DXMesh* mesh, int subset);

/// Runs every pass of the effect around `draw`, which draws the object once. False if the effect refuses it.
template <class Draw>
bool Effect_Run(const DrawContext& object, Draw&& draw, BMAP* skin1 = nullptr, BMAP* skin2 = nullptr);

/// Gives the effect's `iRepeat` the number of the pass, or of the drawing of a repeated pass.
void Effect_SetRepetition(unsigned number);

/// The passes of the effect in `render_d3dxeffect`, begun; 0 after a failure.
unsigned Effect_Begin();
void Effect_BeginPass(unsigned pass);
void Effect_EndPass();
void Effect_End();

template <class Draw>
bool Effect_Run(const DrawContext& object, Draw&& draw, BMAP* skin1, BMAP* skin2) {
    if (!Effect_SetConstants(object, skin1, skin2)) return false;
    const unsigned passes = Effect_Begin();
    for (unsigned pass = 0; pass < passes; ++pass) {
        Effect_SetRepetition(pass);
        Effect_BeginPass(pass);
        draw();
        Effect_EndPass();
    }
    Effect_End();
    return true;
}

}  // namespace tesmar
