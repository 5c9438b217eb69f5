// Which material an object is drawn with: its skin's, its own, or the view's, which takes the place of every material
// without OVERRIDE while the view has an effect. The choice is published in `mtl` and the `render_` pointers.
#pragma once

#include "render/draw_context.h"

namespace tesmar {

struct MATERIAL;

/// Makes the view's material the one that overrides, and runs its view event. False if the event refuses the view.
bool View_ApplyMaterial(ViewState& view, MATERIAL* material);

/// Ends the override of the view's material.
void View_ReleaseMaterial(ViewState& view);

/// Chooses a skin's material, or none, for the next subset; under a view's override only one with OVERRIDE counts.
void Mtl_SelectSkinMaterial(const ViewState& view, MATERIAL* material);

/// Makes the material current in `mtl` and the `render_` pointers.
void Mtl_Use(MATERIAL* material);

}  // namespace tesmar
