// Each pass touches a texel once. Those that look at neighbours wrap around the edges.
#include "formats/image/texels.h"

#include <algorithm>
#include <cstdlib>

#include "base/vec.h"

namespace tesmar {
namespace {

// Alpha depends only on the channel sum, so it is worked out once per possible sum, 46 for 4-bit
// channels and 766 for 8-bit ones, and then looked up per texel.
template <typename Texel, int kBits>
void BrightnessAlpha(const TexelGrid& grid, int mode, int divisor) {
    constexpr int kMax = (1 << kBits) - 1;
    constexpr Texel kColorMask = (Texel{1} << 3 * kBits) - 1;

    // Widened before `abs`, because the lowest int has no positive counterpart.
    const int64_t strength = std::abs(int64_t{mode});
    Texel alpha_for_sum[3 * kMax + 1];
    for (int sum = 0; sum <= 3 * kMax; ++sum) {
        // With 4 bits and divisor 45, mode 15 takes white (sum 45) to 15 and black to 0. Mode -15
        // turns that round.
        int64_t alpha = std::min<int64_t>(sum * strength / divisor, kMax);
        if (mode < 0) alpha = std::max<int64_t>(std::min<int64_t>(strength, kMax) - alpha, 0);
        alpha_for_sum[sum] = static_cast<Texel>(alpha << 3 * kBits);
    }

    for (int y = 0; y < grid.height; ++y) {
        Texel* row = grid.Row<Texel>(y);
        for (int x = 0; x < grid.width; ++x) {
            const int sum = (row[x] & kMax) + (row[x] >> kBits & kMax) + (row[x] >> 2 * kBits & kMax);
            row[x] = (row[x] & kColorMask) | alpha_for_sum[sum];
        }
    }
}

struct Neighbourhood {
    uint32_t center, left, right, above, below;
};

// Reads 32-bit texels and writes `Texel`s. The grids must not share memory, since later texels
// still read neighbours that an in-place pass would have overwritten.
template <typename Texel, typename Function>
void MapNeighbourhoods(const TexelGrid& source, const TexelGrid& target, Function function) {
    for (int y = 0; y < source.height; ++y) {
        const uint32_t* row = source.Row<uint32_t>(y);
        // Adding the height first keeps the remainder from going negative in row 0.
        const uint32_t* above = source.Row<uint32_t>((y + source.height - 1) % source.height);
        const uint32_t* below = source.Row<uint32_t>((y + 1) % source.height);
        Texel* out = target.Row<Texel>(y);
        for (int x = 0; x < source.width; ++x) {
            const int left = x == 0 ? source.width - 1 : x - 1;
            const int right = x + 1 == source.width ? 0 : x + 1;
            out[x] = function(Neighbourhood{row[x], row[left], row[right], above[x], below[x]});
        }
    }
}

/// From 0 to 1.
float Luminance(uint32_t argb) {
    // The weights add up to 1, so white gives 1.
    return (0.2125f * (argb >> 16 & 0xFF) + 0.7154f * (argb >> 8 & 0xFF) + 0.0721f * (argb & 0xFF)) / 255;
}

uint32_t ToByte(float fraction) { return std::clamp(Int_Truncate(fraction * 255 + 0.5f), 0, 255); }

}  // namespace

void Texels_BrightnessAlpha4444(const TexelGrid& grid, int mode) { BrightnessAlpha<uint16_t, 4>(grid, mode, 45); }

void Texels_BrightnessAlpha8888(const TexelGrid& grid, int mode) { BrightnessAlpha<uint32_t, 8>(grid, mode, 51); }

void Texels_NormalMap(const TexelGrid& heights, const TexelGrid& normals, float amplitude) {
    MapNeighbourhoods<uint32_t>(heights, normals, [amplitude](const Neighbourhood& at) {
        // Left and right lie two texels apart, hence the halving. Level ground gives (0, 0, 1).
        const Vec3 normal = Vec_NormalizeUnit({(Luminance(at.left) - Luminance(at.right)) * amplitude / 2,
                                               (Luminance(at.above) - Luminance(at.below)) * amplitude / 2, 1});
        // Moves -1 to 1 into 0 to 1, so level ground is stored as 128, 128, 255.
        const Vec3 color = (normal + Vec3{1, 1, 1}) / 2;
        return ToByte(Luminance(at.center)) << 24 | ToByte(color.x) << 16 | ToByte(color.y) << 8 | ToByte(color.z);
    });
}

void Texels_BumpMap(const TexelGrid& heights, const TexelGrid& slopes) {
    MapNeighbourhoods<uint16_t>(heights, slopes, [](const Neighbourhood& at) {
        // Whole texels are subtracted, but the low byte of the difference depends on blue alone.
        // Blue 10 above and 12 below gives 0xFE, which is -2.
        return static_cast<uint16_t>(((at.above - at.below) & 0xFF) << 8 | ((at.left - at.right) & 0xFF));
    });
}

}  // namespace tesmar
