// Video modes: the numbered resolutions, opening the device with its chain of fall-backs, and switching.
#pragma once

#include "base/var.h"
#include "gfx/screen_rect.h"

namespace tesmar {

inline constexpr int kVideoModeCount = 12;

/// The resolution of a mode, limited to 1..12, on a screen whose width divided by its height is `aspect`.
ScreenSize Video_ModeSize(int mode, var aspect);

/// At start-up, after the capabilities: loads the palette and sets `D3D_MODE`, `video_aspect` and `screen_size`.
/// `prepare_window` runs right before the device is opened.
void Video_Init(void (*prepare_window)());

/// Opens the device in the mode that the scripts chose, or in a neighbouring one. Does nothing when video is off or
/// after the first call.
void Video_Apply();

/// The core of `video_switch` (width and height -1) and `video_set` (mode 0). Returns the mode, 1 for mode 0, or 0 on
/// failure, and leaves the same in `result`.
var Video_SetMode(var mode, var screen, var width, var height);

/// Whether a mode was set since `Video_ClearModeChanged`, which the renderer calls at the end of a frame.
bool Render_ModeChanged();
void Video_ClearModeChanged();

/// Closes the device.
void Video_Close();

}  // namespace tesmar
