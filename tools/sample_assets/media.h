// Pictures and sounds for the samples, painted and synthesised from numbers alone.
#pragma once

#include <functional>
#include <string_view>

#include "base/bytes.h"
#include "support/skin_image.h"

namespace tesmar::samples {

/// A 32-bit TGA of the image, alpha and all, stored from the bottom row up.
Bytes TgaFile(const SkinImage& image);

/// A mono 16-bit WAV at 22050 Hz of `seconds`, whose samples `wave` gives from -1 to 1 for each time in seconds.
Bytes WavFile(float seconds, const std::function<float(float time)>& wave);

/// Repeatable noise: a value from 0 to 1 for each pair of whole numbers, and smooth noise between them.
float Noise(int x, int y, int seed = 0);
float SmoothNoise(float x, float y, int seed = 0);

/// 0xRRGGBB between two colours, `amount` from 0 to 1.
uint32_t Blend(uint32_t from, uint32_t to, float amount);
/// A colour made lighter (factor above 1) or darker.
uint32_t Shade(uint32_t color, float factor);

/// Writes a file into the folder, and says so if it cannot.
bool WriteAsset(std::string_view folder, std::string_view name, const Bytes& bytes);

}  // namespace tesmar::samples
