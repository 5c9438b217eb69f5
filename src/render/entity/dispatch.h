// Drawing the collected entities of a view in passes, each by the routine for its kind of model.
#pragma once

#include "render/draw_context.h"

namespace tesmar {

/// Draws one pass of the view's lists: the translucent list in the last pass, the solid list in all others.
void Ents_DrawPass(ViewState& view, EntityPass pass);

/// Draws one entity of the view in a pass, by the kind of its model; sky and layer entities come this way too.
void Ent_DrawInPass(DrawContext& object);

/// Whether the entity is drawn with blending: TRANSLUCENT or OVERLAY, the alpha mark, or a translucent material.
bool Ent_IsTransparent(const ENTITY& entity);

}  // namespace tesmar
