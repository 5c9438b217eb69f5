// Drawing into bitmaps instead of the screen.
#pragma once

#include "gfx/screen_rect.h"

struct IDirect3DBaseTexture9;

namespace tesmar {

struct BMAP;

/// For a plain bitmap, this mode of `Bmap_RenderTarget` starts from its image rather than from nothing.
inline constexpr int kTargetKeepImage = 1;

/// Makes the bitmap render target number `target`. For a cube map `mode` is the face, in the order -X, +Z, +X, -Z, -Y,
/// +Y. Targets 0 nest: null returns to the one before, and at last to the screen. Null unbinds any other target.
/// Returns whether a scene is begun and drawing can go on.
bool Bmap_RenderTarget(BMAP* bitmap, int mode, int target);

/// Switches to the bitmap, or back from it; does nothing, successfully, for null.
bool RenderTarget_Set(BMAP* bitmap, bool on, int mode, int target);

/// The area that can be drawn into now: that of the bitmap or its depth surface, else that of the screen.
ScreenSize RenderTarget_Size();

/// The texture of render target 0, or null for the screen.
IDirect3DBaseTexture9* D3D_RenderTargetTexture();

/// Makes the depth surface that render targets use from now on, as large as the bitmap, or as the screen for null.
/// Without one they share the screen's, and can be no larger than it.
bool D3D_MakeDepthTarget(const BMAP* bitmap);

/// Returns to the screen and lets go of every surface, so that the device can be reset.
void RenderTarget_ReleaseAll();

/// After a reset, makes the depth surface again if it was made for a bitmap.
void RenderTarget_Restore();

/// Forgets that depth surface too; for a new run of the engine.
void RenderTarget_Reset();

}  // namespace tesmar
