// A pure device cannot be asked for its viewport, so the last one set is kept here.
#include "gfx/state/viewport.h"

#include <d3d9.h>

#include "base/vec.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "formats/image/pixel.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/device/caps.h"
#include "gfx/device/device.h"
#include "gfx/state/object_flags.h"
#include "gfx/state/render_state.h"

namespace tesmar {
namespace {

// Keeps the viewport and the state of one user clip plane, and passes changes on to the device.
// Each viewport setter updates the kept copy first and then sends all of it, so the copy changes
// even without a device. `D3D_SetViewportRect` also restores the full depth range, so a squeezed
// range must be set after it.
struct ViewportState {
    D3DVIEWPORT9 viewport = {.MaxZ = 1};
    bool clip_plane_active = false;
    bool clip_planes_work = true;
};
ViewportState state;

void ApplyViewport() {
    if (IDirect3DDevice9* device = D3D_GetDevice()) device->SetViewport(&state.viewport);
}

void ClearRect(const ScreenRect& rect, DWORD parts, D3DCOLOR color, float depth) {
    IDirect3DDevice9* device = D3D_GetDevice();
    if (!device || rect.Empty()) return;
    // Direct3D also clips this area to the current viewport, which must cover the rectangle for
    // all of it to be cleared.
    const D3DRECT area = {rect.left, rect.top, rect.right, rect.bottom};
    device->Clear(1, &area, parts, color, depth, 0);
}

void EnableClipPlane(bool on) {
    if (IDirect3DDevice9* device = D3D_GetDevice())
        device->SetRenderState(D3DRS_CLIPPLANEENABLE, on ? D3DCLIPPLANE0 : 0);
}

}  // namespace

void D3D_SetViewportRect(const ScreenRect& rect) {
    // Direct3D refuses a viewport that reaches beyond the render target.
    const ScreenSize target = RenderTarget_Size();
    ScreenRect inside = rect.Intersection({0, 0, target.width, target.height});
    // A rectangle with no overlap becomes all zeros, so that no negative size reaches the unsigned
    // casts below.
    if (inside.Empty()) inside = {};
    state.viewport = {static_cast<DWORD>(inside.left),
                      static_cast<DWORD>(inside.top),
                      static_cast<DWORD>(inside.Width()),
                      static_cast<DWORD>(inside.Height()),
                      0,
                      1};
    ApplyViewport();
}

void D3D_SetViewportScreen() {
    const ScreenSize target = RenderTarget_Size();
    D3D_SetViewportRect({0, 0, target.width, target.height});
}

void D3D_SetDepthRangeMax(float max_depth) {
    state.viewport.MaxZ = max_depth;
    ApplyViewport();
}

void D3D_ResetDepthRange(uint32_t entity_flags) {
    if (state.viewport.MaxZ < 1) D3D_SetDepthRangeMax(1);
    if ((entity_flags & kObjectOverlay) && D3D_HasDevice()) D3D_SetAlphaTest(false);
}

uint32_t Color_ToRgb(const COLOR& color) { return Pixel_Pack(color, 0, kPixel888); }

void D3D_Clear(const COLOR& color, const ScreenRect& rect) { ClearRect(rect, D3DCLEAR_TARGET, Color_ToRgb(color), 1); }

void View_Clear(const ScreenRect& rect, ViewClear what, float depth) {
    // Black keeps the colour only in these modes; in others a black sky is cleared to black.
    const bool script_keeps_color = Engine_InMode(MODE_WDL | MODE_QUILL) && ev::sky_color == COLOR{};
    DWORD parts = D3DCLEAR_ZBUFFER;
    // Direct3D fails the clear if asked for a stencil that the depth buffer lacks.
    if (D3D_HasCap(kCapStencil)) parts |= D3DCLEAR_STENCIL;
    if (what == ViewClear::ColorAndDepth && !script_keeps_color) parts |= D3DCLEAR_TARGET;
    ClearRect(rect, parts, Color_ToRgb(ev::sky_color), depth);
}

void D3D_SetClipPlane(const VECTOR& point, const VECTOR& normal) {
    IDirect3DDevice9* device = D3D_GetDevice();
    if (!device || !state.clip_planes_work) return;
    const Vec3 direction = Vec_VarToD3D(normal);
    // Points whose plane equation gives 0 or more are kept. In Direct3D axes, normal (0, 1, 0)
    // through (0, 5, 0) gives (0, 1, 0, -5): height 7 yields 2 and stays, height 3 yields -2 and
    // is clipped.
    const float plane[] = {direction.x, direction.y, direction.z, -Vec_Dot(direction, Vec_VarToD3D(point))};
    // One refusal clears both flags, and later calls return early until `D3D_ResetViewportState`.
    state.clip_plane_active = state.clip_planes_work = SUCCEEDED(device->SetClipPlane(0, plane));
    EnableClipPlane(state.clip_plane_active);
}

void D3D_DisableClipPlane() {
    if (state.clip_plane_active) EnableClipPlane(false);
    state.clip_plane_active = false;
}

void D3D_SuspendClipPlane(bool suspend) {
    // The flag stays set while suspended, so that the plane can be resumed or properly disabled.
    if (state.clip_plane_active) EnableClipPlane(!suspend);
}

void D3D_ResetViewportState() { state = {}; }

}  // namespace tesmar
