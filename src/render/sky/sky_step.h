// The sky of a view: the level's cube or dome, and the sky entities of the scripts, behind everything that was drawn.
#pragma once

#include "render/draw_context.h"

namespace tesmar {

/// The sky step of a view, after its solid entities: only where the level shows sky, or has none of its own.
void Sky_DrawStep(ViewState& view);

/// Draws frame `layer` of a DOME entity as a layer of clouds over the sky grid.
void Sky_DrawDomeLayer(DrawContext& object, int layer);

/// Draws a SCENE or CYLINDER entity's panorama around the horizon.
void Sky_DrawSceneLayer(DrawContext& object);

/// Draws the six faces of a CUBE sky about the eye.
void Sky_DrawCube(DrawContext& object);

}  // namespace tesmar
