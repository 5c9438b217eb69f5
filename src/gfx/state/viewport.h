// Where drawing lands: the viewport and its depth range, clearing, and the user clip plane.
// Without a device these functions draw and set nothing.
#pragma once

#include <cstdint>

#include "base/var.h"
#include "gfx/screen_rect.h"

namespace tesmar {

/// Sets the viewport, as far as it lies inside the render target, with the full depth range.
void D3D_SetViewportRect(const ScreenRect& rect);

/// Sets the viewport to the whole screen, or to the whole of the bitmap that is the render target.
void D3D_SetViewportScreen();

/// Squeezes depth into 0..`max_depth`, which draws an object in front of its surroundings.
void D3D_SetDepthRangeMax(float max_depth);

/// Restores the full depth range after an entity with these flags, and ends the alpha test that OVERLAY began.
void D3D_ResetDepthRange(uint32_t entity_flags);

/// A script colour as 0x00RRGGBB: the low eight bits of each channel's integer part.
uint32_t Color_ToRgb(const COLOR& color);

/// Clears the colour of a rectangle of the render target.
void D3D_Clear(const COLOR& color, const ScreenRect& rect);

enum class ViewClear { DepthOnly, ColorAndDepth };

/// Clears a view's rectangle: depth to `depth`, the stencil to 0, the colour to `SKY_COLOR`. A script keeps the colour
/// from being cleared by making `SKY_COLOR` black.
void View_Clear(const ScreenRect& rect, ViewClear what, float depth);

/// Clips away what lies behind the plane, given in engine axes.
void D3D_SetClipPlane(const VECTOR& point, const VECTOR& normal);
void D3D_DisableClipPlane();

/// While a clip plane is set, switches it off for a moment or on again.
void D3D_SuspendClipPlane(bool suspend);

/// Forgets the viewport and the clip plane; for a new run of the engine.
void D3D_ResetViewportState();

}  // namespace tesmar
