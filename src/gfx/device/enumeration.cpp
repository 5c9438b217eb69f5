// Asks Direct3D about each combination in the order of the engine's preference, so the first that works is the best.
#include "gfx/device/enumeration.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace tesmar {
namespace {

// Enumerate asks Direct3D which adapters, device types and format pairs work and stores them as
// nested lists; the two Pick functions rank the stored combos and return settings that point into
// those lists. Enumerate leaves each adapter's `desktop` zeroed, so RefreshDesktopModes has to run
// before PickFullscreenSettings, which compares formats and refresh rates with it. The order of
// the format tables is part of the result, because the searches keep the first of equals. Entries
// without a usable child are dropped on the way in, which lets later code take the front of a
// multisample list without a check.
constexpr UINT kMinFullscreenWidth = 640;
constexpr UINT kMinFullscreenHeight = 480;

constexpr D3DFORMAT kAdapterFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A2R10G10B10};
constexpr D3DFORMAT kBackBufferFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                            D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};

struct DepthFormat {
    D3DFORMAT format;
    int depth_bits, stencil_bits;
};
// The first entry that meets both minimums and that the device accepts is taken, not the deepest.
// With minimums of 15 and 0 that is D16 where it is supported; with 16 and 1, the first three fall
// short and D24S8 is the first to be asked about.
constexpr DepthFormat kDepthFormats[] = {{D3DFMT_D16, 16, 0},   {D3DFMT_D15S1, 15, 1},   {D3DFMT_D24X8, 24, 0},
                                         {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0}};

/// The questions about one device type of one adapter.
struct DeviceProbe {
    IDirect3D9& d3d;
    UINT adapter;
    D3DDEVTYPE type;
    const CDeviceEnumerator::Requirements& requirements;

    std::optional<D3DFORMAT> DepthStencilFormat(D3DFORMAT display, D3DFORMAT back_buffer) const {
        for (const DepthFormat& depth : kDepthFormats) {
            if (depth.depth_bits < requirements.depth_bits || depth.stencil_bits < requirements.stencil_bits) continue;
            if (SUCCEEDED(d3d.CheckDeviceFormat(adapter, type, display, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                                depth.format)) &&
                SUCCEEDED(d3d.CheckDepthStencilMatch(adapter, type, display, back_buffer, depth.format))) {
                return depth.format;
            }
        }
        return std::nullopt;
    }

    std::vector<D3DMULTISAMPLE_TYPE> MultisampleTypes(D3DFORMAT back_buffer, bool windowed) const {
        std::vector<D3DMULTISAMPLE_TYPE> types;
        // The loop starts at NONE and goes up, so the front of the list is the lowest type that
        // works. D3DMULTISAMPLE_NONMASKABLE, whose value is 1, is among the types asked about.
        for (int samples = D3DMULTISAMPLE_NONE; samples <= D3DMULTISAMPLE_16_SAMPLES; ++samples) {
            const auto candidate = static_cast<D3DMULTISAMPLE_TYPE>(samples);
            if (SUCCEEDED(d3d.CheckDeviceMultiSampleType(adapter, type, back_buffer, windowed, candidate, nullptr))) {
                types.push_back(candidate);
            }
        }
        return types;
    }

    std::optional<VertexProcessingKind> VertexProcessing(const D3DCAPS9& caps) const {
        using enum VertexProcessingKind;
        const bool transforms = caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT;
        const bool pure = caps.DevCaps & D3DDEVCAPS_PUREDEVICE;
        // Best kind first, and a refusal by `confirm_device` falls through to the next: a card
        // that transforms but is not pure is offered as Hardware, then as Software. The function
        // must be set, since calling an empty std::function throws.
        if (transforms && pure && requirements.confirm_device(caps, PureHardware)) return PureHardware;
        if (transforms && requirements.confirm_device(caps, Hardware)) return Hardware;
        if (requirements.confirm_device(caps, Software)) return Software;
        return std::nullopt;
    }

    std::optional<DeviceEntry> Describe(std::span<const D3DFORMAT> display_formats) const {
        DeviceEntry device{type};
        if (FAILED(d3d.GetDeviceCaps(adapter, type, &device.caps))) return std::nullopt;
        const auto processing = VertexProcessing(device.caps);
        if (!processing) return std::nullopt;

        for (const D3DFORMAT display : display_formats) {
            for (const D3DFORMAT back_buffer : kBackBufferFormats) {
                for (const bool windowed : {false, true}) {
                    if (FAILED(d3d.CheckDeviceType(adapter, type, display, back_buffer, windowed))) continue;
                    const auto depth = DepthStencilFormat(display, back_buffer);
                    auto multisampling = MultisampleTypes(back_buffer, windowed);
                    // A pair counts only with a depth format and at least one multisample type,
                    // which keeps the promise that `multisample_types` is never empty.
                    if (!depth || multisampling.empty()) continue;
                    device.combos.push_back(
                        {display, back_buffer, windowed, *depth, *processing, std::move(multisampling)});
                }
            }
        }
        if (device.combos.empty()) return std::nullopt;
        return device;
    }
};

/// Fills in the adapter's display modes, and returns the formats that occur among them.
std::vector<D3DFORMAT> ListDisplayModes(IDirect3D9& d3d, AdapterEntry& adapter) {
    std::vector<D3DFORMAT> formats;
    for (const D3DFORMAT format : kAdapterFormats) {
        const UINT count = d3d.GetAdapterModeCount(adapter.ordinal, format);
        for (UINT index = 0; index < count; ++index) {
            D3DDISPLAYMODE mode;
            if (FAILED(d3d.EnumAdapterModes(adapter.ordinal, format, index, &mode))) continue;
            if (mode.Width < kMinFullscreenWidth || mode.Height < kMinFullscreenHeight) continue;
            adapter.display_modes.push_back(mode);
            // Modes arrive one format at a time, so a look at the last entry is enough to avoid
            // duplicates. The list keeps the order of kAdapterFormats, whatever the sort below
            // does to the modes.
            if (formats.empty() || formats.back() != format) formats.push_back(format);
        }
    }
    // This order makes the last match in PickRefreshRate the tallest mode of the desktop's width,
    // at its highest rate.
    std::ranges::sort(adapter.display_modes, {}, [](const D3DDISPLAYMODE& mode) {
        return std::tuple(mode.Width, mode.Height, mode.Format, mode.RefreshRate);
    });
    return formats;
}

D3DMULTISAMPLE_TYPE PickMultisampleType(const FormatCombo& combo, int antialias_level) {
    // Level 9 or more asks for nine samples first, 4 to 8 for four, and other levels but 0 only
    // for NONMASKABLE; what the combo lacks falls through to the next. Level 0 takes the front of
    // the list.
    for (const auto type : {D3DMULTISAMPLE_9_SAMPLES, D3DMULTISAMPLE_4_SAMPLES, D3DMULTISAMPLE_NONMASKABLE}) {
        const bool wanted = type == D3DMULTISAMPLE_NONMASKABLE ? antialias_level != 0 : antialias_level >= int{type};
        if (wanted && std::ranges::count(combo.multisample_types, type) != 0) return type;
    }
    return combo.multisample_types.front();
}

/// The first of the combos that `rank` puts highest; it rules one out by returning a negative number.
template <typename Rank>
std::optional<ModeSettings> PickBest(std::span<const AdapterEntry> adapters, int antialias_level, Rank rank) {
    std::optional<ModeSettings> best;
    int best_rank = -1;
    for (const AdapterEntry& adapter : adapters) {
        for (const DeviceEntry& device : adapter.devices) {
            for (const FormatCombo& combo : device.combos) {
                const int this_rank = rank(adapter, device.type == D3DDEVTYPE_HAL, combo);
                // Strictly greater, so the first of equals stays, and a rank of -1 cannot beat the
                // starting value.
                if (this_rank <= best_rank) continue;
                best_rank = this_rank;
                // The pointers stay good only while the enumeration's vectors are left alone. The
                // refresh rate and interval are defaults, which the callers replace where needed.
                best = {&adapter, &device,
                        &combo,   PickMultisampleType(combo, antialias_level),
                        0,        D3DPRESENT_INTERVAL_DEFAULT};
            }
        }
    }
    return best;
}

/// The refresh rate of the desktop's own mode, else of the last one as wide as the desktop, else of the first.
UINT PickRefreshRate(const AdapterEntry& adapter, D3DFORMAT format) {
    std::optional<UINT> rate;
    for (const D3DDISPLAYMODE& mode : adapter.display_modes) {
        if (mode.Format != format) continue;
        const bool same_width = mode.Width == adapter.desktop.Width;
        // A mode of the desktop's width replaces whatever was found before; another width counts
        // only while there is nothing yet. On a 1920 x 1080 desktop at 60 Hz, that very mode ends
        // the loop before the one at 75 Hz could replace it.
        if (same_width || !rate) rate = mode.RefreshRate;
        if (same_width && mode.Height == adapter.desktop.Height && rate == adapter.desktop.RefreshRate) break;
    }
    return rate.value_or(0);
}

}  // namespace

void CDeviceEnumerator::Enumerate(IDirect3D9& d3d, const Requirements& requirements) {
    for (UINT ordinal = 0; ordinal < d3d.GetAdapterCount(); ++ordinal) {
        AdapterEntry adapter{ordinal};
        d3d.GetAdapterIdentifier(ordinal, 0, &adapter.identifier);
        perf_hud_found_ = std::strstr(adapter.identifier.Description, "PerfHUD") != nullptr;
        // Under PerfHUD the search ends here, with this adapter not stored and the flag left set.
        if (perf_hud_found_) return;

        const std::vector<D3DFORMAT> formats = ListDisplayModes(d3d, adapter);
        for (const D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF}) {
            if (auto device = DeviceProbe{d3d, ordinal, type, requirements}.Describe(formats)) {
                adapter.devices.push_back(std::move(*device));
            }
        }
        if (!adapter.devices.empty()) adapters_.push_back(std::move(adapter));
    }
}

void CDeviceEnumerator::RefreshDesktopModes(IDirect3D9& d3d) {
    for (AdapterEntry& adapter : adapters_) d3d.GetAdapterDisplayMode(adapter.ordinal, &adapter.desktop);
}

std::optional<ModeSettings> PickWindowedSettings(std::span<const AdapterEntry> adapters, D3DFORMAT desktop_format,
                                                 int antialias_level) {
    auto settings =
        PickBest(adapters, antialias_level, [&](const AdapterEntry&, bool hardware, const FormatCombo& combo) {
            // On an X8R8G8B8 desktop, a hardware combo with an X8R8G8B8 back buffer ranks 2 and
            // beats one with A8R8G8B8, ranked 1, though the latter was enumerated first.
            if (!combo.windowed || combo.adapter_format != desktop_format) return -1;
            if (!hardware) return 0;
            return combo.back_buffer_format == desktop_format ? 2 : 1;
        });
    if (settings && (settings->device->caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE)) {
        settings->present_interval = D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    return settings;
}

std::optional<ModeSettings> PickFullscreenSettings(std::span<const AdapterEntry> adapters, int antialias_level) {
    auto settings =
        PickBest(adapters, antialias_level, [](const AdapterEntry& adapter, bool hardware, const FormatCombo& combo) {
            if (combo.windowed) return -1;
            if (!hardware) return 0;
            // The display format outweighs the back buffer: on an X8R8G8B8 desktop, X8R8G8B8 for
            // both ranks 3, an A8R8G8B8 back buffer under it 2, and a hardware combo in another
            // display format 1.
            if (combo.adapter_format != adapter.desktop.Format) return 1;
            return combo.back_buffer_format == combo.adapter_format ? 3 : 2;
        });
    if (settings) settings->refresh_rate = PickRefreshRate(*settings->adapter, settings->combo->adapter_format);
    return settings;
}

bool Adapters_TakeSize(std::span<const AdapterEntry> adapters, ScreenSize size, bool fullscreen) {
    if (size.width <= 0 || size.height <= 0) return false;
    const auto is_mode = [&](const D3DDISPLAYMODE& mode) {
        return static_cast<int>(mode.Width) == size.width && static_cast<int>(mode.Height) == size.height;
    };
    const auto fits_surfaces = [&](const DeviceEntry& device) {
        return size.width <= static_cast<int>(device.caps.MaxTextureWidth) &&
               size.height <= static_cast<int>(device.caps.MaxTextureHeight);
    };
    return std::ranges::any_of(adapters, [&](const AdapterEntry& adapter) {
        // ListDisplayModes left out modes under 640 x 480, so 320 x 200 is refused in full screen
        // but can pass for a window.
        return fullscreen ? std::ranges::any_of(adapter.display_modes, is_mode)
                          : std::ranges::any_of(adapter.devices, fits_surfaces);
    });
}

}  // namespace tesmar
