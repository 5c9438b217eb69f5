// The device framework: owns Direct3D and the device, and takes the device through creation, mode switches, loss and
// release. It knows nothing of the engine; the derived class hears when resources must go and may come back.
#pragma once

#include "gfx/device/enumeration.h"
#include "gfx/screen_rect.h"
#include "platform/com_ptr.h"

namespace tesmar {

/// Results of the framework's own. Each is also the number of an engine error.
inline constexpr HRESULT kNoDirect3D = 0x82000001;
inline constexpr HRESULT kNoCompatibleDevice = 0x82000003;
inline constexpr HRESULT kResetFailed = 0x8200000C;

inline constexpr LONG kFullscreenStyle = WS_POPUP | WS_VISIBLE | WS_SYSMENU;

struct PresentOptions {
    bool triple_buffering = false;
    bool lockable_back_buffer = false;
    int antialias_level = 0;
};

class CD3DApplication {
public:
    virtual ~CD3DApplication() = default;

    IDirect3D9* Direct3D() const { return d3d_.Get(); }
    IDirect3DDevice9* Device() const { return device_.Get(); }
    bool Windowed() const { return windowed_; }
    ScreenSize BackBufferSize() const { return size_; }

    /// Whether the device exists and is not in the middle of a switch.
    bool Active() const { return device_ && !switching_; }

    /// The first adapter that can be used. Only after `Enumerate` has succeeded.
    const AdapterEntry& FirstAdapter() const { return enumerator_.Adapters().front(); }

    /// Whether a back buffer of this size can be asked for at all, before the window and the device are changed.
    bool CanTakeSize(ScreenSize size, bool fullscreen) const {
        return Adapters_TakeSize(enumerator_.Adapters(), size, fullscreen);
    }

protected:
    /// Creates the Direct3D object and finds out what it offers.
    HRESULT Enumerate(const CDeviceEnumerator::Requirements& requirements);

    /// Picks the settings and creates the device, at the size of the last `CheckClientSize`.
    HRESULT Create(bool fullscreen, const PresentOptions& options);

    /// Goes from a window to full screen or back. The device is reset, or made anew if it moves to another adapter.
    HRESULT SwitchWindowMode();

    /// Makes the back buffer as large as the window's client area.
    HRESULT CheckClientSize();

    /// Resets a lost device as soon as that is possible. D3DERR_DEVICELOST means: try again later.
    HRESULT CheckDeviceLost();
    void MarkDeviceLost() { device_lost_ = true; }

    /// Calls `InvalidateDeviceObjects`, unless that was the last thing called.
    void Invalidate();

    /// The references to the device that others still hold after this object has let go of its own.
    ULONG ReleaseDevice3D();

    /// Only while the device exists.
    const ModeSettings& Settings() const { return windowed_ ? *windowed_settings_ : *fullscreen_settings_; }

    /// The device is usable, new or after a reset.
    virtual void RestoreDeviceObjects() = 0;
    /// The device is about to be reset or released.
    virtual void InvalidateDeviceObjects() = 0;
    /// The device is about to be released.
    virtual void DeleteDeviceObjects() = 0;

    HWND window_ = nullptr;
    LONG windowed_style_ = 0;

private:
    D3DPRESENT_PARAMETERS BuildPresentParams() const;
    void AdjustWindowStyle();
    void PlaceWindow();
    HRESULT CreateDevice3D();
    HRESULT ResetDevice3D();
    void Restore();

    ComPtr<IDirect3D9> d3d_;
    ComPtr<IDirect3DDevice9> device_;
    CDeviceEnumerator enumerator_;
    std::optional<ModeSettings> windowed_settings_;
    std::optional<ModeSettings> fullscreen_settings_;
    PresentOptions options_;
    ScreenSize size_ = {640, 480};
    RECT window_bounds_ = {};
    HMENU saved_menu_ = nullptr;
    bool windowed_ = true;
    bool switching_ = false;
    bool device_lost_ = false;
    bool objects_restored_ = false;
};

}  // namespace tesmar
