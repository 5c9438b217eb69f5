// The order in which the layer's resources go through a reset, and who has to forget a removed bitmap.
#include "gfx/graphics.h"

#include "core/objects/engine_block.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/capture.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/bitmap/texture.h"
#include "gfx/definitions/definitions.h"
#include "gfx/device/caps.h"
#include "gfx/device/cursor.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/palette.h"
#include "gfx/device/video.h"
#include "gfx/draw/frame.h"
#include "gfx/font/true_type.h"
#include "gfx/material/effect.h"
#include "gfx/material/material.h"
#include "gfx/state/viewport.h"

namespace tesmar {
namespace {

// Ties the graphics modules to the life of the device and of bitmaps. Opening resets their state
// and registers two listeners, through which later events arrive. On a loss, render targets and
// textures are let go, because Direct3D refuses to reset a device while resources in its default
// pool remain. After the reset the device is back at its default states, so these are set again
// before the render targets are restored. Fonts and materials hear of each event last.
void OnDeviceEvent(DeviceEvent event) {
    switch (event) {
        case DeviceEvent::Lost:
            Render_ForgetFrame();
            RenderTarget_ReleaseAll();
            Bmap_ReleaseTextures(kBmapManaged);
            break;
        case DeviceEvent::Reset:
            D3D_InitRenderStates();
            D3D_SetViewportScreen();
            D3D_DisableClipPlane();
            Palette_Apply();
            RenderTarget_Restore();
            Cursor_Invalidate();
            break;
        case DeviceEvent::Destroyed: Bmap_ReleaseTextures(0); break;
    }
    Font_DeviceEvent(event);
    Mtl_DeviceEvent(event);
}

void OnBitmapRemoved(BMAP* bitmap) {
    // One bitmap may sit in several of these variables, so the loop goes on after a match.
    for (BMAP** variable : {&engine.mouse_map, &engine.render_map, &engine.render_target, &engine.render_stencil}) {
        if (*variable == bitmap) *variable = nullptr;
    }
    if (Cursor_PointerBitmap() == bitmap) Cursor_SetPointerBitmap(nullptr);
    Mtl_ForgetBitmap(bitmap);
    Effect_ForgetBitmap(bitmap);
}

}  // namespace

void Gfx_Open() {
    D3D_DefaultCaps();
    D3D_ResetDrawErrors();
    D3D_ResetStateCache();
    D3D_ResetViewportState();
    Screenshot_CancelAll();
    D3D_AddListener(OnDeviceEvent);
    Bmap_AddRemoveListener(OnBitmapRemoved);
    Wdl_AddBitmapKeywords();
    Wdl_AddMaterialKeywords();
}

void Gfx_Close() {
    Render_Shutdown();
    // The text font is released before video closes; fonts in the list are left to `Font_FreeAll`.
    Font_ResetTrueType();
    Video_Close();
    RenderTarget_Reset();
}

}  // namespace tesmar
