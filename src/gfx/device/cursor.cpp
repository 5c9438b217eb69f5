// Both functions run every frame and for every mouse message, so the hardware cursor's image is handed over only when
// it has changed.
#include "gfx/device/cursor.h"

#include <optional>

#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/dx_frame.h"

namespace tesmar {
namespace {

constexpr var kReplayingDemo = Var_FromInt(2);  // in `record_mode`

struct CursorImage {
    BMAP* bitmap;
    int spot_x, spot_y;

    bool operator==(const CursorImage&) const = default;
};

struct CursorState {
    BMAP* pointer_bitmap = nullptr;
    std::optional<CursorImage> on_device;
};
CursorState state;

HCURSOR ChosenCursor() {
    constexpr int kFirstNumberedCursor = 32636;
    const LPCTSTR named[] = {IDC_HAND, IDC_ARROW, IDC_CROSS, IDC_WAIT, IDC_IBEAM};
    const int number = EngVar_Registered() ? Var_ToInt(ev::mouse_pointer) : 1;
    if (number == 0) return nullptr;
    const bool is_named = number >= 1 && number <= std::ssize(named);
    return LoadCursor(nullptr, is_named ? named[number - 1] : MAKEINTRESOURCE(number + kFirstNumberedCursor));
}

/// The device takes a cursor image in 32 bits with alpha only. A texture in another format is copied for it, and the
/// bitmap keeps its own, which for a bitmap made black and painted is the only copy of its picture.
void HandToDevice(IDirect3DDevice9& device, const CursorImage& image) {
    if (!Bmap_GetTexture(image.bitmap, kAlphaColorKey)) return;
    IDirect3DTexture9* texture = Bmap_GetPlainTexture(image.bitmap);
    if (!texture) return;
    SurfacePtr surface = Tex_Surface(*texture);
    if (surface && Surface_Describe(*surface).Format != D3DFMT_A8R8G8B8) {
        SurfacePtr copy = Surface_NewScratch(Surface_Size(*surface), D3DFMT_A8R8G8B8);
        if (!copy || FAILED(Surface_Copy(*copy, nullptr, *surface, nullptr, D3DX_FILTER_NONE))) return;
        surface = std::move(copy);
    }
    if (surface) device.SetCursorProperties(image.spot_x, image.spot_y, surface.Get());
}

}  // namespace

void Cursor_SetPointerBitmap(BMAP* bitmap) {
    if (bitmap != state.pointer_bitmap && !bitmap) Cursor_Invalidate();
    state.pointer_bitmap = bitmap;
}

BMAP* Cursor_PointerBitmap() { return state.pointer_bitmap; }

void Cursor_Update() {
    const DXFrame* frame = DXFrame_Instance();
    if (!frame) return;
    if (!frame->Active()) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    const bool hidden = !frame->Windowed() || (state.pointer_bitmap && ev::mouse_valid != 0);
    SetCursor(hidden ? nullptr : ChosenCursor());
}

void Mouse_SetHardwareCursor() {
    const DXFrame* frame = DXFrame_Instance();
    if (!frame || !frame->Active() || !EngVar_Registered()) return;
    IDirect3DDevice9& device = *frame->Device();
    if (!state.pointer_bitmap || ev::mouse_sync == 0 || ev::record_mode == kReplayingDemo) {
        device.ShowCursor(FALSE);
        return;
    }

    const CursorImage image = {state.pointer_bitmap, Var_ToInt(ev::mouse_spot.x), Var_ToInt(ev::mouse_spot.y)};
    if (state.on_device != image) {
        state.on_device = image;
        HandToDevice(device, image);
    }
    POINT position = {};
    GetCursorPos(&position);
    device.SetCursorPosition(position.x, position.y, D3DCURSOR_IMMEDIATE_UPDATE);
    device.ShowCursor(TRUE);
}

void Cursor_Invalidate() { state.on_device.reset(); }

}  // namespace tesmar
