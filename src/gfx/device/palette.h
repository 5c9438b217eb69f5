// The engine's one palette, through which all 8-bit images are shown, and the brightness table.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tesmar {

/// An entry laid out as Direct3D's PALETTEENTRY.
struct PaletteColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
};
using Palette = std::array<PaletteColor, 256>;
using BrightnessTable = std::array<uint8_t, 256>;

/// The size of a palette file: red, green and blue of 256 colours.
inline constexpr size_t kPaletteBytes = 768;

/// Reads the application's ".raw" file or "palette.raw"; without a whole one, makes a 3-3-2 palette.
void Palette_Load();

/// Replaces the palette, unless `rgb` is too short. Entry 0 becomes black and 255 white; no other entry stays so dark
/// that a colour key would take it for black.
void Palette_Set(std::span<const uint8_t> rgb);

/// Hands the palette to the device, if there is one.
void Palette_Apply();

const Palette& Palette_Colors();

/// Maps a colour channel to a brighter one, for devices that cannot double a texture's colour.
const BrightnessTable& Brightness_Table();

BrightnessTable Brightness_BuildTable(float gamma);

}  // namespace tesmar
