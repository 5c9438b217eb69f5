// A frame's scene is begun right after the frame before it was presented, so scripts can draw at any time.
#include "gfx/draw/frame.h"

#include <d3d9.h>

#include <algorithm>

#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/device/device.h"
#include "gfx/draw/video_texture.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"

namespace tesmar {
namespace {

// Tracks whether the frame's scene was begun and holds a small bitmap whose pixels lie inside the
// same static object. The flag follows the outcome of the last attempt to begin a scene, and a
// reset or shutdown clears it; ending the scene leaves it as it is. Without video, beginning a
// frame succeeds but does not touch the flag.
constexpr int kFallbackSize = 8;
constexpr int kFallbackBytesPerPixel = 2;

struct FrameState {
    bool begun = false;
    BMAP fallback = {};
    uint8_t fallback_pixels[kFallbackSize * kFallbackSize * kFallbackBytesPerPixel] = {};
};
FrameState state;

}  // namespace

bool Render_BeginFrame() {
    if (!engine_state.video) return true;
    state.begun = D3D_BeginScene() != nullptr;
    return state.begun;
}

bool Video_FrameBegun() { return state.begun; }

void D3D_ResetTextureStages() {
    if (!D3D_InScene()) return;
    for (const int stage : {0, 1}) D3D_SetStageOps(stage, D3DTOP_DISABLE, D3DTOP_DISABLE);
    D3D_ClearTextures();
    D3D_EndScene();
}

void Screen_Clear() {
    if (ev::screen_color != COLOR{}) D3D_Clear(ev::screen_color, {0, 0, Video_Width(), Video_Height()});
}

void Render_ForgetFrame() { state.begun = false; }

BMAP* Bmap_Fallback() {
    // Built on first use, and again after `Render_Shutdown`, whose reset also zeroes the pixel
    // bytes.
    if (!state.fallback.pixels) {
        std::ranges::fill(state.fallback_pixels, 0xFF);
        Bmap_Init(&state.fallback, kFallbackSize, kFallbackSize, kFallbackBytesPerPixel, state.fallback_pixels,
                  kBmapScript);
    }
    return &state.fallback;
}

void Render_Shutdown() {
    VideoTex_Release();
    // The bitmap has to be freed first, because the assignment below wipes its pointers.
    Bmap_FreePixels(&state.fallback);
    state = {};
}

}  // namespace tesmar
