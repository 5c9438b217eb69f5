// What is drawn over everything at the end of a rendered frame, right before it is shown.
#pragma once

namespace tesmar {

/// Draws the mouse pointer, completes a pending capture into a bitmap, draws the corner badge and writes a pending
/// screenshot, in that order, so that captures and screenshots show the pointer and screenshots the badge.
void Screen_DrawOverlay();

}  // namespace tesmar
