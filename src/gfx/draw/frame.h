// The two ends of a frame on the device, and the white bitmap that stands in for a missing texture.
#pragma once

namespace tesmar {

struct BMAP;

/// Begins the frame's scene. False if video is on and nothing can be drawn.
bool Render_BeginFrame();

/// Whether `Render_BeginFrame` has begun a frame in the present video mode.
bool Video_FrameBegun();

/// At the end of a frame: switches the texture stages off and ends the scene.
void D3D_ResetTextureStages();

/// Clears the screen to `screen_color`, unless that is black.
void Screen_Clear();

/// Marks the frame as not begun, because a reset has emptied the back buffer.
void Render_ForgetFrame();

/// 8 x 8 opaque white pixels. Never null.
BMAP* Bmap_Fallback();

/// Releases the video texture and the fallback bitmap's.
void Render_Shutdown();

}  // namespace tesmar
