// Every adapter, device type and pair of formats on this machine that the engine can run on, and the choice among them.
#pragma once

#include <d3d9.h>

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "gfx/screen_rect.h"

namespace tesmar {

/// The values are the behaviour flags with which such a device is created.
enum class VertexProcessingKind : DWORD {
    Software = D3DCREATE_SOFTWARE_VERTEXPROCESSING,
    Hardware = D3DCREATE_HARDWARE_VERTEXPROCESSING,
    PureHardware = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE,
};

/// A display format and a back buffer format that work together, with the best that goes with them.
struct FormatCombo {
    D3DFORMAT adapter_format;
    D3DFORMAT back_buffer_format;
    bool windowed;
    D3DFORMAT depth_stencil_format;
    VertexProcessingKind vertex_processing;
    std::vector<D3DMULTISAMPLE_TYPE> multisample_types;  ///< never empty
};

struct DeviceEntry {
    D3DDEVTYPE type;
    D3DCAPS9 caps;
    std::vector<FormatCombo> combos;  ///< never empty
};

struct AdapterEntry {
    UINT ordinal;
    D3DADAPTER_IDENTIFIER9 identifier;
    D3DDISPLAYMODE desktop;
    std::vector<D3DDISPLAYMODE> display_modes;  ///< by width, height, format and refresh rate
    std::vector<DeviceEntry> devices;           ///< never empty
};

class CDeviceEnumerator {
public:
    struct Requirements {
        int depth_bits = 15;
        int stencil_bits = 0;
        std::function<bool(const D3DCAPS9&, VertexProcessingKind)> confirm_device;
    };

    void Enumerate(IDirect3D9& d3d, const Requirements& requirements);

    /// Reads each adapter's `desktop` again.
    void RefreshDesktopModes(IDirect3D9& d3d);

    std::span<const AdapterEntry> Adapters() const { return adapters_; }

    /// Whether the PerfHUD profiler offers its adapter, which wants the reference device type.
    bool PerfHudFound() const { return perf_hud_found_; }

private:
    std::vector<AdapterEntry> adapters_;
    bool perf_hud_found_ = false;
};

/// One way to run the device. The pointers lead into the enumeration.
struct ModeSettings {
    const AdapterEntry* adapter;
    const DeviceEntry* device;
    const FormatCombo* combo;
    D3DMULTISAMPLE_TYPE multisample_type;
    UINT refresh_rate;
    UINT present_interval;
};

/// The best way to run in a window on a desktop of this format. Hardware wins, then a back buffer of the same format.
std::optional<ModeSettings> PickWindowedSettings(std::span<const AdapterEntry> adapters, D3DFORMAT desktop_format,
                                                 int antialias_level);

/// The best way to run in full screen. Hardware wins, then the desktop's format, then a back buffer of that format.
std::optional<ModeSettings> PickFullscreenSettings(std::span<const AdapterEntry> adapters, int antialias_level);

/// Whether an adapter can show a back buffer of this size: in full screen it must be one of its display modes, and in a
/// window no larger than the largest texture of one of its devices.
bool Adapters_TakeSize(std::span<const AdapterEntry> adapters, ScreenSize size, bool fullscreen);

}  // namespace tesmar
