// Plain encoders and a little noise: enough to give the samples' surfaces some grain.
#include "media.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tesmar::samples {

// Turns formulas into asset files: the noise and colour helpers supply texel values, the two
// encoders lay out complete files in memory, and the last function puts such bytes on disk.
// Nothing is kept between calls, so equal arguments give equal bytes.
Bytes TgaFile(const SkinImage& image) {
    ByteWriter out;
    const uint8_t header[18] = {0,
                                0,
                                2,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                static_cast<uint8_t>(image.width),
                                static_cast<uint8_t>(image.width >> 8),
                                static_cast<uint8_t>(image.height),
                                static_cast<uint8_t>(image.height >> 8),
                                32,
                                8};
    out.Append(header, sizeof header);
    // Rows are written last to first, while the image itself keeps its top row first.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) out.U32(image.texels[y * image.width + x]);
    }
    return out.Release();
}

Bytes WavFile(float seconds, const std::function<float(float time)>& wave) {
    constexpr uint32_t kRate = 22050;
    const uint32_t count = static_cast<uint32_t>(seconds * kRate);
    ByteWriter out;
    out.Append(AsBytes("RIFF"));
    // The RIFF size leaves out its own first 8 bytes: 0.4 seconds give 8820 samples, so 36 + 17640
    // = 17676.
    out.U32(36 + 2 * count);
    out.Append(AsBytes("WAVEfmt "));
    out.U32(16);
    out.U16(1);  // PCM
    out.U16(1);  // mono
    out.U32(kRate);
    out.U32(2 * kRate);
    out.U16(2);
    out.U16(16);
    out.Append(AsBytes("data"));
    out.U32(2 * count);
    for (uint32_t i = 0; i < count; ++i) {
        const float sample = std::clamp(wave(static_cast<float>(i) / kRate), -1.0f, 1.0f);
        // The clamp keeps the product within 16 bits. Going through int16_t preserves the sign
        // bits, as converting a negative float straight to an unsigned type is undefined.
        out.U16(static_cast<uint16_t>(static_cast<int16_t>(sample * 32000)));
    }
    return out.Release();
}

float Noise(int x, int y, int seed) {
    // Unsigned arithmetic wraps, so negative coordinates and large products are well defined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float SmoothNoise(float x, float y, int seed) {
    // Floor, unlike a plain cast, keeps cells even below zero: -0.25 falls in cell -1 with
    // fraction 0.75.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // The curve is flat at 0 and 1, which hides creases where cells meet; 0.25 becomes 0.15625.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = Noise(x0, y0, seed) + (Noise(x0 + 1, y0, seed) - Noise(x0, y0, seed)) * sx;
    const float bottom = Noise(x0, y0 + 1, seed) + (Noise(x0 + 1, y0 + 1, seed) - Noise(x0, y0 + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

uint32_t Blend(uint32_t from, uint32_t to, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        // Rounds to the nearest step: halfway from 0 to 255 is 128. The clamped amount keeps a
        // channel from spilling into the next, and the top byte comes out zero.
        result |= static_cast<uint32_t>(a + (b - a) * amount + 0.5f) << shift;
    }
    return result;
}

uint32_t Shade(uint32_t color, float factor) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Limits each channel by itself, so 200 at factor 1.5 stops at 255 instead of carrying
        // into its neighbour.
        const float channel = std::min(255.0f, ((color >> shift) & 0xFF) * factor);
        result |= static_cast<uint32_t>(std::max(0.0f, channel)) << shift;
    }
    return result;
}

bool WriteAsset(std::string_view folder, std::string_view name, const Bytes& bytes) {
    const std::string path = std::string(folder) + '/' + std::string(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A failed open skips the write, and a short write counts as failure. The folder must already
    // exist, since fopen does not create it.
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file) std::fclose(file);
    if (!written) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return written;
}

}  // namespace tesmar::samples
