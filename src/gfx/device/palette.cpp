// The palette is kept here and handed to D3DX with each 8-bit image; the device gets a copy for plugins' sake.
#include "gfx/device/palette.h"

#include <d3d9.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/var.h"
#include "core/files/files.h"
#include "core/state.h"
#include "gfx/device/device.h"

namespace tesmar {
namespace {

// Loads, adjusts and stores 256 colours in one file-wide state, and copies them to the device when
// there is one. Palette_Load finds the bytes and passes them to Palette_Set, which ends with
// Palette_Apply. Without a device the colours wait in the state for a later Palette_Apply.
constexpr size_t kMaxAppNameLength = 28;
constexpr uint8_t kDarkestVisible = 8;  // what is darker becomes black in five bits
constexpr float kMonitorGamma = 2.2f;

struct PaletteState {
    Palette colors;
    BrightnessTable brightness = Brightness_BuildTable(kMonitorGamma);
};
PaletteState state;

Bytes BuiltInPalette() {
    Bytes rgb;
    for (int i = 0; i < 256; ++i) {
        // Bits 7 to 5 are red, 4 to 2 green, 1 and 0 blue: 0x6D gives 0x60, 0x60 and 0x40.
        for (const int channel : {i & 0xE0, (i << 3) & 0xE0, (i << 6) & 0xC0})
            rgb.push_back(static_cast<uint8_t>(channel));
    }
    return rgb;
}

}  // namespace

void Palette_Load() {
    const std::string app_name = std::string(engine_texts.app_name).substr(0, kMaxAppNameLength);
    FileData file = app_name.empty() ? FileData() : File_Load(app_name + ".raw");
    if (!file) file = File_Load("palette.raw");
    // An application file that loads but is too short leads to the built-in palette; `palette.raw`
    // is not tried then.
    if (file.Size() >= kPaletteBytes) {
        Palette_Set(file.Span());
    } else {
        Palette_Set(BuiltInPalette());
    }
}

void Palette_Set(std::span<const uint8_t> rgb) {
    if (rgb.size() < kPaletteBytes) return;
    for (size_t i = 0; i < state.colors.size(); ++i) {
        PaletteColor color = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
        if (std::max({color.red, color.green, color.blue}) < kDarkestVisible) {
            color = {kDarkestVisible, kDarkestVisible, kDarkestVisible};
        }
        state.colors[i] = color;
    }
    // Set after the loop, which would have raised black to 8, 8, 8.
    state.colors.front() = {0, 0, 0};
    state.colors.back() = {255, 255, 255};
    Palette_Apply();
}

void Palette_Apply() {
    static_assert(sizeof(PaletteColor) == sizeof(PALETTEENTRY));
    if (IDirect3DDevice9* device = D3D_GetDevice()) {
        device->SetPaletteEntries(0, reinterpret_cast<const PALETTEENTRY*>(state.colors.data()));
    }
}

const Palette& Palette_Colors() { return state.colors; }

const BrightnessTable& Brightness_Table() { return state.brightness; }

BrightnessTable Brightness_BuildTable(float gamma) {
    const bool linear = gamma >= 0.995f && gamma <= 1.005f;
    BrightnessTable table;
    for (int i = 0; i < 256; ++i) {
        // At gamma 2.2, 0 becomes 11 and 128 becomes 186. The small offset lifts black, and the
        // limit holds results that pass 255.
        const float brightened = std::pow(0.001f + i / 255.0f, 1 / gamma) * 255;
        table[i] = static_cast<uint8_t>(linear ? i : std::min(Int_Truncate(brightened), 255));
    }
    return table;
}

}  // namespace tesmar
