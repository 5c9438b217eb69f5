// The engine's one device object. It joins the framework to the engine's window, options and variables, and tells every
// owner of resources when the device is lost and back. Outside this folder, use "gfx/device/device.h".
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/device/d3d_application.h"
#include "gfx/device/device.h"

namespace tesmar {

class DXFrame final : public CD3DApplication {
public:
    /// Finds the usable devices; false after an aborting error.
    bool Setup();

    /// Sizes the main window and creates the device.
    bool Open(ScreenSize size, bool fullscreen);

    /// Changes size and mode. If that fails, the old ones stay.
    bool Resize(ScreenSize size, bool fullscreen);

    /// Releases the device, which also gives the desktop its mode back.
    void Shutdown();

    bool BeginScene();
    void EndScene();
    bool InScene() const { return scene_begun_; }
    void Present();

    /// Reads the available texture memory, and publishes it with how much has been used since the first reading.
    void MeasureVideoMemory();
    uint32_t InitialVideoMemory() const { return initial_memory_.value_or(0); }

    void RecordWindow(UINT position_flags, bool style_changed);

    using CD3DApplication::Invalidate;

private:
    void RestoreDeviceObjects() override;
    void InvalidateDeviceObjects() override;
    void DeleteDeviceObjects() override;

    bool PlaceClientArea(ScreenSize size, bool fullscreen);
    bool SizeWindow(ScreenSize size, bool fullscreen);
    bool Toggle();
    void BlankBuffers();
    void LogMode() const;

    D3DCAPS9 published_caps_ = {};
    std::optional<uint32_t> initial_memory_;
    UINT position_flags_ = SWP_SHOWWINDOW;
    std::optional<LONG> chosen_style_;  ///< by a script before the device was opened
    bool scene_begun_ = false;
};

/// Makes the device object and finds the usable devices. Null after an aborting error.
DXFrame* DXFrame_Create();

/// The device object; null before `DXFrame_Create`, after `D3D_Close`, and while video is off.
DXFrame* DXFrame_Instance();

/// Tells the listeners.
void D3D_Notify(DeviceEvent event);

}  // namespace tesmar
