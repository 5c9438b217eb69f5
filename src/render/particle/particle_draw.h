// Drawing the free-standing particles of a view: as point sprites in batches where the device can, else as quads in
// screen space that carry their own depth. A line segment is a 3D line; a STREAK or a BEAM is a quad stretched along
// the particle's velocity.
#pragma once

#include "render/draw_context.h"
#include "render/particle/particle_record.h"

namespace tesmar {

/// The particles of the level, after the translucent entities.
void Particle_DrawAll(ViewState& view);

/// Draws the list that starts at `first`, linked through `next`, skipping what the live pass skips: records without
/// size, those not yet updated, attached ones and those whose life is over.
void Particle_DrawList(ViewState& view, ParticleRecord* first);

/// The half size in pixels of a classic particle at depth 1 / `inverse_depth` in a view of that width.
float Particle_ClassicHalfSize(var size, float inverse_depth, int view_width);

}  // namespace tesmar
