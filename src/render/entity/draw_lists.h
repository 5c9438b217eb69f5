// The entities that a view shows, found through the region tree: a solid list drawn front to back, and a translucent
// one drawn back to front. The lists last until the next collection, so CHILD stages and `ent_pvs` read them later.
#pragma once

#include <span>

#include "render/draw_context.h"

namespace tesmar {

/// Fills and sorts both lists for the view. Material events of ENABLE_TREE run, and may remove entities.
void Ents_Collect(ViewState& view);

/// The lists of the last collection. They may hold entities that scripts have removed since: ask Ent_IsRemoved.
std::span<ENTITY* const> Ents_SolidList();
std::span<ENTITY* const> Ents_TranslucentList();

/// The entity at `index` of the solid list (mode 0) or the translucent list (1), skipping removed ones; null past the
/// end.
ENTITY* Ent_PvsEntry(int index, int mode);

/// Whether the entity is drawn in the translucent pass.
bool Ent_NeedsTranslucentPass(const ENTITY& entity);

/// Whether a part of an entity with levels of detail is near enough for its level: `box` is the part's, in world units.
bool Chunk_IsVisible(const ViewState& view, ENTITY& entity, const Box& box);

/// Forgets the lists, whose entities have gone with their level.
void Render_ForgetLevelLists();

}  // namespace tesmar
