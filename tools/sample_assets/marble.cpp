// The hills of the WDL sample, and the marble that rolls over them.
#include <algorithm>
#include <cmath>

#include "media.h"
#include "sample_assets.h"
#include "support/model_builder.h"
#include "support/terrain_builder.h"

namespace tesmar::samples {
namespace {

/// Rolling hills, 3072 units across, about a flat meadow in the middle where the marble starts; the rim rises steeply
/// toward the edges.
float HillHeight(float x, float y) {
    const float from_middle = std::hypot(x, y);
    const float rim = std::pow(from_middle / 1536, 3) * 600;
    const float waves = 40 * std::sin(x / 170) * std::cos(y / 230) + 25 * std::sin((x + y) / 110);
    const float meadow = std::clamp((from_middle - 250) / 400, 0.0f, 1.0f);
    return rim + waves * meadow * meadow;
}

/// Grass of two greens, with lighter patches.
SkinImage Grass() {
    return SkinImage::Painted(256, 256, [](int x, int y) {
        const float patches = SmoothNoise(x / 32.0f, y / 32.0f, 20);
        const float blades = Noise(x, y, 21);
        return Shade(Blend(0x3E7A2A, 0x7CA848, patches), 0.85f + 0.3f * blades);
    });
}

/// Glass in two bands of colour, so that its rolling shows.
Bytes Marble() {
    ModelBuilder marble;
    marble.AddSkin(SkinImage::Painted(64, 32, [](int x, int y) {
        const bool band = (x / 8 + y / 8) % 2 == 0;
        return band ? 0xE04030u : Blend(0xF0F0F0, 0xFFD040, SmoothNoise(x / 6.0f, y / 6.0f, 22));
    }));
    marble.AddSphere({0, 0, 0}, 16, 20);
    return marble.Build();
}

}  // namespace

bool WriteMarble(std::string_view folder) {
    const Bytes hills = TerrainBuilder(97, 97, 32).SetHeights(HillHeight).AddSkin(Grass()).Build();
    return WriteAsset(folder, "hills.hmp", hills) && WriteAsset(folder, "marble.mdl", Marble());
}

}  // namespace tesmar::samples
