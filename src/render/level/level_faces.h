// The faces of a level without meshes: each a fan in world space, its texture over its lightmap. Sky faces are not
// drawn but show where the sky may be seen; portal faces show the view's PORTAL view through them in the next frame.
#pragma once

#include "render/draw_context.h"

namespace tesmar {

struct BMAP;
struct LevelFace;
struct LevelRecord;

/// Forgets the portal and sky that the view saw before.
void LevelFaces_BeginView(ViewState& view);

/// Draws what was batched, and keeps what the view saw of portals for the next frame.
void LevelFaces_EndView(ViewState& view);

/// Draws the faces that wait to be drawn together; before anything else reaches the device.
void LevelFaces_Flush();

/// Stirs the texels of a turbulent texture by the wave of TURB_SPEED and TURB_RANGE, once a frame: each texel is read
/// from the first image it had, across and moved. Only 16-bit textures can be stirred; others stay still.
void Level_StirTurbulence(BMAP& bitmap);

/// Forgets the turbulent textures of the level that ends.
void LevelFaces_FreeLevel();

/// Culls a face by its side and the frustum, and draws it; `object` is the level or a map entity.
void LevelFace_Draw(DrawContext& object, LevelRecord& level, LevelFace& face);

}  // namespace tesmar
