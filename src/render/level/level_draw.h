// Finding what of the level a view can see, and drawing it: the leaves that the eye's visibility row names, walked
// through the BSP tree front to back and cut by the frustum, and the level's meshes or faces that they hold.
#pragma once

#include <cstdint>
#include <span>

#include "render/draw_context.h"

namespace tesmar {

struct LevelRecord;

/// Whether D3D_NOBSP or the view's NOCULL has everything count as visible.
bool Pvs_Disabled(const ViewState* view);

/// The union of the visibility rows of all leaves within 8 units of the position, one bit for each leaf from leaf 1;
/// empty when the level has no tree or no rows, which makes everything visible. Valid until the next call.
std::span<const uint8_t> Pvs_ForPosition(Vec3 position, const ViewState* view);

/// Whether an entity may be seen from where the row was taken.
bool Ent_InPvs(std::span<const uint8_t> row, const ENTITY& entity, const ViewState* view);

/// Marks the leaves and nodes that are visible from the view's eye, unless they are marked for that leaf already.
void Pvs_MarkVisible(const ViewState& view);

/// Has the next marking start afresh; at every level start and end.
void Pvs_ResetLevel();

/// Makes ready for the level to be drawn in this view: sky area and portals are forgotten.
void Level_BeginDraw(ViewState& view);

/// Draws the level of the view: through the tree when it has one, else all of its meshes or faces.
void Level_Draw(ViewState& view);

/// Draws the meshes, or else the faces, of a level or of the level that is a map entity's model, without the tree.
void Level_DrawModel(DrawContext& object, LevelRecord& level);

}  // namespace tesmar
