// The Direct3D device as the rest of the engine sees it: getting at it, scenes, presentation, and losing it.
//
// The device object is made at start-up, when the capabilities are read; the device itself when video is opened,
// usually on the first frame. Every function here may be called before that, and with video switched off.
#pragma once

#include "gfx/screen_rect.h"

struct IDirect3DDevice9;

namespace tesmar {

/// The device, or null while there is none. Queued triangles are drawn first, so the caller may do anything with it;
/// states that "gfx/state/render_state.h" caches should still be set there.
IDirect3DDevice9* D3D_GetDevice();

/// Whether the device exists.
bool D3D_HasDevice();

/// Opens the video if that has not happened yet. False when video is off or no device could be made.
bool D3D_EnsureVideo();

/// The size of the back buffer in pixels; 640 x 480 before the device exists.
int Video_Width();
int Video_Height();
bool Video_Fullscreen();

/// Begins a scene unless one is begun already, first recovering a lost device if it can. Returns the device, or null
/// if nothing can be drawn now.
IDirect3DDevice9* D3D_BeginScene();

/// Ends the scene if one is begun.
void D3D_EndScene();

/// Whether a scene is begun.
bool D3D_InScene();

/// Shows the back buffer, in `hWndTarget` and `pRectTarget` if a host has set them.
void D3D_Present();

/// Once a frame: publishes the texture memory readings and applies `video_alpha` and `video_gamma`.
void D3D_UpdateDisplayVars();

/// The texture memory that was available when the device was opened, in megabytes.
int D3D_VideoMemoryMegabytes();

/// A task-modal message box over the main window that is also visible in full screen. `type` and the result are those
/// of MessageBox.
int D3D_MessageBox(const char* text, const char* caption, unsigned type);

/// Records what a script made of the main window. With `style_changed`, its present style becomes the one to keep in
/// windowed mode; one chosen before the device exists also outlasts the opening of the device, which otherwise gives
/// the window the plain windowed style. `position_flags` (show or hide) are passed to SetWindowPos whenever a mode
/// change sizes the window.
void Win_Record(unsigned position_flags, bool style_changed);

enum class DeviceEvent {
    Lost,       ///< A reset follows: release whatever lives in the default pool.
    Reset,      ///< The device is usable, new or after a reset, and all its states and lights are at their defaults.
    Destroyed,  ///< Follows `Lost` when the device itself goes: release everything that was made with it.
};
using DeviceListener = void (*)(DeviceEvent event);

/// Listeners hear of an event in the order in which they were added, until `D3D_Close`.
void D3D_AddListener(DeviceListener listener);

/// Sends `DeviceEvent::Lost`, unless it was the last event sent.
void D3D_InvalidateDeviceObjects();

/// Puts the desktop back as it was, releases the device and forgets the listeners.
void D3D_Close();

}  // namespace tesmar
