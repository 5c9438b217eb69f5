// Full-view passes after a view's scene: a PROCESS stage that pushes an image through its material's effect, and the
// compositing of the stencil shadow mask through the effect of `mat_shadow`.
#pragma once

#include "render/draw_context.h"

namespace tesmar {

struct BMAP;

/// One pass of `bitmap` over the view's rectangle, through the effect in `render_d3dxeffect` if there is one and it
/// takes the view, else plainly. `blend` draws with alpha blending.
void View_StagePass(ViewState& view, BMAP* bitmap, bool blend);

/// Composites the shadow mask in `render_stencil` through `mat_shadow`'s effect, unless the view has NOSHADOW.
void Shadow_StencilPass(ViewState& view);

}  // namespace tesmar
