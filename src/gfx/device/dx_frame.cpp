// The back buffer always has the size of the window's client area, in full screen too. So a mode change is a change of
// the window's size, followed or preceded by a switch between window and full screen.
#include "gfx/device/dx_frame.h"

#include <algorithm>

#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/options.h"
#include "gfx/device/caps.h"
#include "gfx/device/display.h"
#include "gfx/device/formats.h"
#include "script/events/event_slots.h"
#include "script/run/calls.h"

namespace tesmar {
namespace {

/// A window that grows keeps its centre, but its frame may leave the desktop by no more than this.
constexpr LONG kMinWindowPosition = -4;

bool ConfirmDevice(const D3DCAPS9& caps, VertexProcessingKind processing) {
    const Options& options = Options_Get();
    if (options.require_vertex_shaders && processing != VertexProcessingKind::Software &&
        caps.VertexShaderVersion < D3DVS_VERSION(1, 0)) {
        return false;
    }
    return options.monitor <= 1 || caps.AdapterOrdinal + 1 == static_cast<UINT>(options.monitor);
}

void ReportCreateError(HRESULT result) {
    Diag_Printf("\nD3D_Create: %lx", result);
    Err_Raise(result);
}

ScreenSize ClientSize(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

const char* ModeWord(bool fullscreen) { return fullscreen ? "Screen" : "Window"; }

}  // namespace

bool DXFrame::Setup() {
    const bool stencil = D3D_HasCap(kCapStencil);
    const HRESULT result = Enumerate({stencil ? 24 : 15, stencil ? 4 : 0, ConfirmDevice});
    if (FAILED(result)) {
        ReportCreateError(result);
        return false;
    }
    published_caps_ = FirstAdapter().devices.front().caps;
    engine.pd3dcaps = &published_caps_;
    return true;
}

bool DXFrame::Open(ScreenSize size, bool fullscreen) {
    Diag_Printf("\nD3D_Init %s: %dx%d", ModeWord(fullscreen), size.width, size.height);
    window_ = engine.hWnd;
    // The video start has just given the window the plain windowed style, and an attempt that failed may have left it
    // in the full-screen one.
    if (chosen_style_) {
        windowed_style_ = *chosen_style_;
    } else if (const LONG style = GetWindowLongA(window_, GWL_STYLE); !windowed_style_ || !fullscreen) {
        windowed_style_ = style;
    }
    if (!fullscreen) Window_SetAlpha(ev::video_alpha);

    const PresentOptions options = {ev::d3d_triplebuffer != 0, ev::d3d_lockable != 0, Var_ToInt(ev::d3d_antialias)};
    if (!SizeWindow(size, fullscreen) || FAILED(Create(fullscreen, options))) {
        Diag_Printf(" failed");
        return false;
    }
    LogMode();

    const ModeSettings& settings = Settings();
    if (SUCCEEDED(Direct3D()->CheckDeviceFormat(settings.adapter->ordinal, settings.device->type,
                                                settings.combo->adapter_format, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5))) {
        D3D_Caps().flags |= kCapCompression;
    }
    MeasureVideoMemory();
    BlankBuffers();
    SetCursorPos(size.width / 2, size.height / 2);
    return true;
}

bool DXFrame::Resize(ScreenSize size, bool fullscreen) {
    if (!Active()) return false;
    Diag_Printf("\nD3D_Resize %s: %dx%d", ModeWord(fullscreen), size.width, size.height);
    EndScene();
    if (Windowed()) windowed_style_ = GetWindowLongA(window_, GWL_STYLE);

    const ScreenSize old_size = BackBufferSize();
    const bool was_fullscreen = !Windowed();
    const bool done = fullscreen ? SizeWindow(size, true) && (was_fullscreen || Toggle())
                                 : (!was_fullscreen || Toggle()) && SizeWindow(size, false);
    if (!done) {
        Diag_Printf(" failed");
        SizeWindow(old_size, !Windowed());
    }
    if (Device()) LogMode();
    if (!Windowed()) SetCursorPos(BackBufferSize().width / 2, BackBufferSize().height / 2);
    return done;
}

void DXFrame::Shutdown() {
    EndScene();
    if (const ULONG held = ReleaseDevice3D()) Diag_Printf("\nThe device is still held by %lu references", held);
    if (!Windowed()) ClipCursor(nullptr);
    engine.pd3d = nullptr;
    engine.pd3dcaps = nullptr;
}

bool DXFrame::BeginScene() {
    if (scene_begun_) return true;
    if (!Active()) return false;
    const HRESULT state = CheckDeviceLost();
    if (state == kResetFailed) ReportCreateError(state);
    if (FAILED(state)) return false;
    // A reset runs a script event, which may have drawn something.
    if (!scene_begun_) scene_begun_ = SUCCEEDED(Device()->BeginScene());
    return scene_begun_;
}

void DXFrame::EndScene() {
    if (!scene_begun_) return;
    D3D_GetDevice()->EndScene();
    scene_begun_ = false;
}

void DXFrame::Present() {
    EndScene();
    const RECT* target = engine.pRectTarget;
    const RECT source = target ? RECT{0, 0, target->right - target->left, target->bottom - target->top} : RECT{};
    if (Device()->Present(target ? &source : nullptr, target, engine.hWndTarget, nullptr) != D3DERR_DEVICELOST) return;
    MarkDeviceLost();
    if (!Windowed()) SetFocus(window_);
}

void DXFrame::MeasureVideoMemory() {
    const uint32_t available = Device()->GetAvailableTextureMem();
    if (!initial_memory_) {
        initial_memory_ = available;
        Diag_Printf("\nVideo memory found: %u MB", available >> 20);
    }
    // A count of bytes, read as a var, is one of kilobytes.
    const auto as_var = [](uint32_t bytes) { return static_cast<var>(std::min<uint32_t>(bytes, kVarMax)); };
    ev::d3d_texmemory = as_var(*initial_memory_);
    ev::d3d_textotal = static_cast<var>(*initial_memory_ - available);
    ev::d3d_texfree = as_var(available);
}

void DXFrame::RecordWindow(UINT position_flags, bool style_changed) {
    position_flags_ = position_flags;
    if (!style_changed) return;
    windowed_style_ = GetWindowLongA(engine.hWnd, GWL_STYLE);
    if (!Device()) chosen_style_ = windowed_style_;
}

void DXFrame::RestoreDeviceObjects() {
    Device()->GetDeviceCaps(&published_caps_);
    engine.pd3d = Direct3D();
    engine.pd3ddev = Device();
    D3D_Notify(DeviceEvent::Reset);
    if (Events().on_d3d_reset) Script_Run(Events().on_d3d_reset);
}

void DXFrame::InvalidateDeviceObjects() {
    EndScene();
    D3D_Notify(DeviceEvent::Lost);
    if (Events().on_d3d_lost) Script_Run(Events().on_d3d_lost);
}

void DXFrame::DeleteDeviceObjects() {
    D3D_Notify(DeviceEvent::Destroyed);
    engine.pd3ddev = nullptr;
}

/// Gives the window the style of the mode and a client area of `size`. False if Windows makes it another size.
bool DXFrame::PlaceClientArea(ScreenSize size, bool fullscreen) {
    const ScreenSize old_size = ClientSize(window_);
    RECT old_bounds = {};
    GetWindowRect(window_, &old_bounds);
    const LONG left = std::max(old_bounds.left - (size.width - old_size.width) / 2, kMinWindowPosition);
    const LONG top = std::max(old_bounds.top - (size.height - old_size.height) / 2, kMinWindowPosition);

    const LONG style = fullscreen ? kFullscreenStyle : windowed_style_;
    SetWindowLongA(window_, GWL_STYLE, style);
    if (engine.hWndParent) SetParent(window_, engine.hWndParent);
    RECT frame = {0, 0, size.width, size.height};
    AdjustWindowRect(&frame, style, FALSE);
    if (!SetWindowPos(window_, HWND_NOTOPMOST, left, top, frame.right - frame.left, frame.bottom - frame.top,
                      position_flags_ | SWP_FRAMECHANGED)) {
        Diag_Printf(" -> FAIL");
        return false;
    }

    const ScreenSize obtained = ClientSize(window_);
    if (obtained != size) Diag_Printf(" -> %dx%d", obtained.width, obtained.height);
    return obtained == size;
}

/// Sizes the window and the back buffer, or leaves both as they were.
bool DXFrame::SizeWindow(ScreenSize size, bool fullscreen) {
    // Refused before the window changes: a device asked for a size that no screen has may never return.
    if (!CanTakeSize(size, fullscreen)) return false;
    const ScreenSize old_size = ClientSize(window_);
    if (PlaceClientArea(size, fullscreen) && SUCCEEDED(CheckClientSize())) return true;
    if (old_size != size) {
        PlaceClientArea(old_size, Device() && !Windowed());
        CheckClientSize();
    }
    return false;
}

/// Switches between window and full screen, and back again if that fails.
bool DXFrame::Toggle() {
    if (SUCCEEDED(SwitchWindowMode())) return true;
    Diag_Printf(" toggle");
    SwitchWindowMode();
    return false;
}

/// Clears every buffer of the swap chain, so that none shows what video memory held before.
void DXFrame::BlankBuffers() {
    constexpr int kMaxBuffers = 3;
    const DWORD parts = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | (D3D_HasCap(kCapStencil) ? D3DCLEAR_STENCIL : 0);
    for (int buffer = 0; buffer < kMaxBuffers; ++buffer) {
        Device()->Clear(0, nullptr, parts, 0, 1.0f, 0);
        Present();
    }
}

void DXFrame::LogMode() const {
    const ModeSettings& settings = Settings();
    const int bytes = D3D_FormatBytes(settings.combo->back_buffer_format);
    Diag_Printf(" -> %s %dx%dx%d", ModeWord(!Windowed()), BackBufferSize().width, BackBufferSize().height,
                bytes == 2 ? 16 : 32);
}

}  // namespace tesmar
