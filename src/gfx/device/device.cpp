// Holds the device object and the listeners, and answers for the object while there is none.
#include "gfx/device/device.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "gfx/device/display.h"
#include "gfx/device/dx_frame.h"
#include "gfx/device/video.h"
#include "gfx/state/draw_call.h"

namespace tesmar {
namespace {

struct DeviceState {
    // Never destroyed: a host that exits without closing the engine must not call into Direct3D while it is unloaded.
    DXFrame* frame = nullptr;
    std::vector<DeviceListener> listeners;
};
DeviceState state;

ScreenSize BackBufferSize() { return state.frame ? state.frame->BackBufferSize() : ScreenSize{640, 480}; }

}  // namespace

DXFrame* DXFrame_Create() {
    auto frame = std::make_unique<DXFrame>();
    // Ownership passes to `state` only on success. A frame whose setup failed is destroyed on
    // return.
    if (frame->Setup()) state.frame = frame.release();
    return state.frame;
}

DXFrame* DXFrame_Instance() { return state.frame; }

bool D3D_HasDevice() { return state.frame && state.frame->Device(); }

IDirect3DDevice9* D3D_GetDevice() {
    // Triangles still queued were meant for the present states, so they are drawn before the
    // caller can change any.
    if (D3D_HasQueuedTriangles()) D3D_DrawPrimitive();
    return state.frame ? state.frame->Device() : nullptr;
}

bool D3D_EnsureVideo() {
    if (!engine_state.video) return false;
    if (!D3D_HasDevice()) Video_Apply();
    return D3D_HasDevice();
}

int Video_Width() { return BackBufferSize().width; }

int Video_Height() { return BackBufferSize().height; }

bool Video_Fullscreen() { return D3D_HasDevice() && !state.frame->Windowed(); }

// The scene is begun first, because `D3D_GetDevice` may draw queued triangles, and drawing needs a
// scene.
IDirect3DDevice9* D3D_BeginScene() { return state.frame && state.frame->BeginScene() ? D3D_GetDevice() : nullptr; }

void D3D_EndScene() {
    if (state.frame) state.frame->EndScene();
}

bool D3D_InScene() { return state.frame && state.frame->InScene(); }

void D3D_Present() {
    // `DXFrame::Present` uses the device unchecked, so the test belongs here.
    if (D3D_HasDevice()) state.frame->Present();
}

void D3D_UpdateDisplayVars() {
    if (!D3D_HasDevice()) return;
    state.frame->MeasureVideoMemory();
    Window_SetAlpha(ev::video_alpha);
    Gamma_Apply(ev::video_gamma);
}

// The reading is in bytes: 536870912 >> 20 gives 512.
int D3D_VideoMemoryMegabytes() { return state.frame ? static_cast<int>(state.frame->InitialVideoMemory() >> 20) : 0; }

int D3D_MessageBox(const char* text, const char* caption, unsigned type) {
    const bool was_in_scene = D3D_InScene();
    // The scene is closed before the dialog mode is set and begun again after the answer, so a
    // caller inside a scene finds itself in one again, unless the device was lost meanwhile.
    D3D_EndScene();
    if (IDirect3DDevice9* device = D3D_GetDevice()) device->SetDialogBoxMode(Video_Fullscreen());
    // MessageBox fails if its owner is not a valid window. With a null owner, MB_TASKMODAL still
    // blocks the thread's other top-level windows.
    const HWND owner = IsWindow(engine.hWnd) ? engine.hWnd : nullptr;
    const int answer = MessageBoxA(owner, text, caption, type | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST);
    if (was_in_scene) D3D_BeginScene();
    return answer;
}

void Win_Record(unsigned position_flags, bool style_changed) {
    if (state.frame) state.frame->RecordWindow(position_flags, style_changed);
}

void D3D_AddListener(DeviceListener listener) {
    // Adding a listener twice has no effect, and it keeps its first place in the order.
    if (std::ranges::count(state.listeners, listener) == 0) state.listeners.push_back(listener);
}

void D3D_Notify(DeviceEvent event) {
    // A listener must not add another during this loop, since growing the vector would invalidate
    // the iteration.
    for (const DeviceListener listener : state.listeners) listener(event);
}

void D3D_InvalidateDeviceObjects() {
    if (state.frame) state.frame->Invalidate();
}

void D3D_Close() {
    Display_Restore();
    // The frame and the listeners must still be in `state` here: shutting down ends the scene
    // through `D3D_GetDevice` and sends `Lost` and `Destroyed`. Only then is everything cleared.
    if (state.frame) state.frame->Shutdown();
    delete state.frame;
    state = {};
}

}  // namespace tesmar
