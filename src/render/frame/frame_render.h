// The 3D part of a frame: every visible view of the list, into the screen or into its bitmap.
//
// A view is drawn in one fixed sequence (View_Render): camera, entity lists, level, the entity passes, sky, translucent
// entities, particles, with the four render events of the scripts in between. What the lights, shadows, particles and
// picking add to it comes through view_passes.h.
#pragma once

#include "render/draw_context.h"

namespace tesmar {

/// Draws all views of the list. Returns false if a view's render targets could not be switched back, which ends the
/// frame there.
bool Frame_Render();

/// Draws the view that `state` describes into the present target. False if the view's material refuses the view.
bool View_Render(ViewState& state);

/// Counts the frames that were drawn with a level; what is done once a frame keeps the number.
uint32_t Render_FrameNumber();

/// A view of this frame that is being drawn behind another's portal; portals do not nest.
bool Render_InPortal();

/// For a new run of the engine.
void Render_Init();

/// The level has ended: its lists and what was drawn of it are forgotten.
void Render_FreeLevel();

}  // namespace tesmar
