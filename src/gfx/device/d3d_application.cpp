// A reset that fails leaves the device marked as lost, so that each later frame tries again.
#include "gfx/device/d3d_application.h"

#include <utility>

#include "platform/precision.h"

namespace tesmar {
namespace {

/// Whether Windows can draw a message box into such a back buffer in full screen.
bool SuitsDialogBoxes(const D3DPRESENT_PARAMETERS& params) {
    // SetDialogBoxMode accepts these three formats only, and it also wants a discarding swap chain
    // without multisampling.
    const D3DFORMAT format = params.BackBufferFormat;
    return (format == D3DFMT_X1R5G5B5 || format == D3DFMT_R5G6B5 || format == D3DFMT_X8R8G8B8) &&
           params.MultiSampleType == D3DMULTISAMPLE_NONE && params.SwapEffect == D3DSWAPEFFECT_DISCARD;
}

}  // namespace

HRESULT CD3DApplication::Enumerate(const CDeviceEnumerator::Requirements& requirements) {
    d3d_ = ComPtr<IDirect3D9>::Adopt(Direct3DCreate9(D3D_SDK_VERSION));
    if (!d3d_) return kNoDirect3D;
    enumerator_.Enumerate(*d3d_, requirements);
    return enumerator_.Adapters().empty() ? kNoCompatibleDevice : S_OK;
}

HRESULT CD3DApplication::Create(bool fullscreen, const PresentOptions& options) {
    options_ = options;
    // The modes are read again because the desktop may have changed since `Enumerate`. That call
    // must have succeeded first, as `d3d_` is used here unchecked.
    enumerator_.RefreshDesktopModes(*d3d_);
    D3DDISPLAYMODE desktop = {};
    d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
    windowed_settings_ = PickWindowedSettings(enumerator_.Adapters(), desktop.Format, options.antialias_level);
    fullscreen_settings_ = PickFullscreenSettings(enumerator_.Adapters(), options.antialias_level);
    if (!windowed_settings_ && !fullscreen_settings_) return kNoCompatibleDevice;

    // The wish for full screen gives way to what was found. Asked for full screen with only
    // windowed settings, this yields true; asked for a window with only full-screen settings, it
    // yields false. `Settings` relies on this to never read an empty optional.
    windowed_ = windowed_settings_ && !(fullscreen && fullscreen_settings_);
    AdjustWindowStyle();
    return CreateDevice3D();
}

HRESULT CD3DApplication::SwitchWindowMode() {
    if (!windowed_settings_ || !fullscreen_settings_) return kNoCompatibleDevice;
    const bool same_device = windowed_settings_->device == fullscreen_settings_->device;

    // While this is set `Active` is false, so a script event run by the switch can neither begin a
    // scene nor start another resize.
    switching_ = true;
    // Both settings must name the same device entry for a reset to do. Otherwise the device is
    // released here, which empties `device_` and so selects `CreateDevice3D` below.
    if (!same_device) ReleaseDevice3D();
    // Flipped only after the release, whose callbacks still see the old mode, and before anything
    // that reads `Settings`. A failure leaves it flipped, so a second call goes back to the former
    // mode.
    windowed_ = !windowed_;
    AdjustWindowStyle();
    const HRESULT result = device_ ? ResetDevice3D() : CreateDevice3D();
    if (SUCCEEDED(result)) PlaceWindow();
    switching_ = false;
    return result;
}

HRESULT CD3DApplication::CheckClientSize() {
    RECT client;
    GetClientRect(window_, &client);
    // Taken even if the client size is unchanged, since `PlaceWindow` puts the window back to
    // these bounds after a switch.
    GetWindowRect(window_, &window_bounds_);
    const ScreenSize size = {client.right, client.bottom};
    // The new size is stored before the test. Without a device that is all that happens, and
    // `CreateDevice3D` uses the size later. A failed reset keeps it too, so calling again with the
    // old window size counts as a change and resets once more.
    if (std::exchange(size_, size) == size || !device_) return S_OK;

    switching_ = true;
    const HRESULT result = ResetDevice3D();
    switching_ = false;
    return result;
}

HRESULT CD3DApplication::CheckDeviceLost() {
    if (!device_lost_) return S_OK;
    HRESULT result = device_->TestCooperativeLevel();
    // A device that reports success still needs a reset if its objects were let go, because only
    // `Restore` brings them back. While the device is still lost, neither case holds and the frame
    // is given up until the next try.
    if (result == D3DERR_DEVICENOTRESET || (SUCCEEDED(result) && !objects_restored_)) {
        // The desktop may have changed its format, which a window's back buffer has to follow.
        enumerator_.RefreshDesktopModes(*d3d_);
        result = ResetDevice3D();
        // Losing the device again during the reset is ordinary and is passed on as it is. Any
        // other failure becomes the engine's own error, with `device_lost_` left set by
        // `ResetDevice3D`.
        if (FAILED(result) && result != D3DERR_DEVICELOST) return kResetFailed;
    }
    device_lost_ = FAILED(result);
    return result;
}

void CD3DApplication::Invalidate() {
    // The flag is cleared before the callback, so a nested call from a listener or script does
    // nothing.
    if (std::exchange(objects_restored_, false)) InvalidateDeviceObjects();
}

ULONG CD3DApplication::ReleaseDevice3D() {
    if (!device_) return 0;
    // Both callbacks run while `device_` is still set, as they may need it to release their
    // resources. `Detach` then empties the pointer, and the final `Release` returns the references
    // that remain.
    Invalidate();
    DeleteDeviceObjects();
    return device_.Detach()->Release();
}

D3DPRESENT_PARAMETERS CD3DApplication::BuildPresentParams() const {
    const ModeSettings& settings = Settings();
    // A windowed back buffer takes the desktop's present format if that is no longer the one the
    // settings were picked for, say after a change from 32 to 16 bits.
    const bool desktop_changed = windowed_ && settings.adapter->desktop.Format != settings.combo->adapter_format;
    // Two back buffers and the front buffer make up triple buffering, which is used in full screen
    // only. Discarding the depth buffer means that its contents are undefined after each Present,
    // so every frame has to clear it.
    D3DPRESENT_PARAMETERS params = {
        .BackBufferWidth = static_cast<UINT>(size_.width),
        .BackBufferHeight = static_cast<UINT>(size_.height),
        .BackBufferFormat = desktop_changed ? settings.adapter->desktop.Format : settings.combo->back_buffer_format,
        .BackBufferCount = !windowed_ && options_.triple_buffering ? 2u : 1u,
        .MultiSampleType = settings.multisample_type,
        .MultiSampleQuality = 0,
        .SwapEffect = options_.lockable_back_buffer ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_DISCARD,
        .hDeviceWindow = window_,
        .Windowed = windowed_,
        .EnableAutoDepthStencil = TRUE,
        .AutoDepthStencilFormat = settings.combo->depth_stencil_format,
        .Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL,
        .FullScreen_RefreshRateInHz = settings.refresh_rate,
        .PresentationInterval = settings.present_interval,
    };
    // SetDialogBoxMode, which `D3D_MessageBox` calls, demands a lockable back buffer.
    if (SuitsDialogBoxes(params)) params.Flags |= D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return params;
}

void CD3DApplication::AdjustWindowStyle() {
    SetWindowLongA(window_, GWL_STYLE, windowed_ ? windowed_style_ : kFullscreenStyle);
    // The menu is held in `saved_menu_` only during full screen. The two tests make repeated calls
    // harmless: a second full-screen call cannot overwrite the saved menu with null.
    if (windowed_ && saved_menu_) {
        SetMenu(window_, std::exchange(saved_menu_, nullptr));
    } else if (!windowed_ && !saved_menu_) {
        saved_menu_ = GetMenu(window_);
        SetMenu(window_, nullptr);
    }
}

void CD3DApplication::PlaceWindow() {
    if (!windowed_) return;
    const RECT& bounds = window_bounds_;
    SetWindowPos(window_, HWND_NOTOPMOST, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_SHOWWINDOW);
}

HRESULT CD3DApplication::CreateDevice3D() {
    const ModeSettings& settings = Settings();
    D3DPRESENT_PARAMETERS params = BuildPresentParams();
    const D3DDEVTYPE type = enumerator_.PerfHudFound() ? D3DDEVTYPE_REF : settings.device->type;
    // Movies are written into textures from the media player's own thread.
    const DWORD behaviour = static_cast<DWORD>(settings.combo->vertex_processing) | D3DCREATE_MULTITHREADED;
    const HRESULT result =
        d3d_->CreateDevice(settings.adapter->ordinal, type, window_, behaviour, &params, device_.Put());
    // Creating the device has lowered the x87 to a float's precision, which the scripts must not see.
    X87_SetFullPrecision();
    if (FAILED(result)) return result;

    PlaceWindow();
    Restore();
    return S_OK;
}

HRESULT CD3DApplication::ResetDevice3D() {
    // Reset fails as long as anything in the default pool is alive, so the resources go first.
    Invalidate();
    D3DPRESENT_PARAMETERS params = BuildPresentParams();
    const HRESULT result = device_->Reset(&params);
    X87_SetFullPrecision();
    if (SUCCEEDED(result)) {
        Restore();
    } else {
        // The objects stay released, and the next `CheckDeviceLost` tries again.
        device_lost_ = true;
    }
    return result;
}

void CD3DApplication::Restore() {
    RECT bounds;
    GetWindowRect(window_, &bounds);
    ClipCursor(windowed_ ? nullptr : &bounds);
    // Both flags are set before the callback, which runs a script. If that script begins a scene,
    // `CheckDeviceLost` must return at once instead of resetting again.
    device_lost_ = false;
    objects_restored_ = true;
    RestoreDeviceObjects();
}

}  // namespace tesmar
