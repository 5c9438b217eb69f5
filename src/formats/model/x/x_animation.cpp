// Samples the keys of .x animations.
#include <d3dx9math.h>

#include <bit>
#include <set>

#include "formats/model/x/x_model.h"

namespace tesmar {
namespace {

// Finds an even time step that suits the keys of a set, and computes an animation's matrix at a
// given time. Keys lie in maps ordered by time, so neighbours are found by search. Matrix keys win
// over separate rotations, scales and positions, which are blended one by one and then joined.
constexpr uint64_t kMostFrames = 65535;

/// The keys on either side of a time; one key twice before the first and from the last on.
template <class Value>
struct Bracket {
    using Key = typename std::map<uint32_t, Value>::const_iterator;

    // Needs at least one key. For keys at 0, 10 and 30, time 15 gives low 10, high 30 and fraction
    // 5 / 20 = 0.25.
    Bracket(const std::map<uint32_t, Value>& keys, uint32_t time) : low(keys.upper_bound(time)), high(low) {
        if (low != keys.begin()) --low;
        if (high == keys.end()) high = low;
        if (high != low) fraction = float(time - low->first) / (high->first - low->first);
    }

    Key low, high;
    float fraction = 0;
};

Vec3 Blend(const std::map<uint32_t, Vec3>& keys, uint32_t time) {
    const Bracket bracket(keys, time);
    return Vec_Lerp(bracket.low->second, bracket.high->second, bracket.fraction);
}

/// A spline through the keys, which it takes for a closed loop. The files store the inverse rotation.
Mat3 Blend(const std::map<uint32_t, XQuaternion>& keys, uint32_t time) {
    const Bracket bracket(keys, time);
    // Both neighbours wrap around the ends of the map; with a single key all four are that key.
    const auto before = std::prev(bracket.low == keys.begin() ? keys.end() : bracket.low);
    const auto after = std::next(bracket.high) == keys.end() ? keys.begin() : std::next(bracket.high);
    const D3DXQUATERNION q[] = {before->second.data(), bracket.low->second.data(), bracket.high->second.data(),
                                after->second.data()};

    D3DXQUATERNION a, b, c, rotation;
    D3DXQuaternionSquadSetup(&a, &b, &c, &q[0], &q[1], &q[2], &q[3]);
    // The setup may flip the sign of the end key, so its c is used here instead of q[2].
    D3DXQuaternionSquad(&rotation, &q[1], &a, &b, &c, bracket.fraction);
    // Negating w alone yields the inverse rotation, since q and -q turn alike.
    rotation.w = -rotation.w;
    D3DXMATRIX matrix;
    D3DXMatrixRotationQuaternion(&matrix, &rotation);
    return Mat_From4x4(std::bit_cast<Mat4>(matrix.m));
}

}  // namespace

bool XAnimationSet_PlanFrames(XAnimationSet& set) {
    // Time 0 is put in first, so the set is never empty and the gap before the first key counts
    // too. Keys at 40, 60 and 100 give step 20 and 6 frames.
    std::set<uint32_t> times = {0};
    const auto add_times = [&](const auto& keys) {
        for (const auto& key : keys) times.insert(key.first);
    };
    for (const XAnimation& animation : set.animations) {
        add_times(animation.matrices);
        add_times(animation.rotations);
        add_times(animation.scales);
        add_times(animation.positions);
    }
    const uint32_t last = *times.rbegin();
    // At least 1, or the division below would fail when 0 is the only time.
    set.step = std::max(last, 1u);
    for (auto time = std::next(times.begin()); time != times.end(); ++time) {
        set.step = std::min(set.step, *time - *std::prev(time));
    }
    set.frame_count = last / set.step + 1;
    // Tests the quotient, because adding 1 to it could wrap to 0.
    return last / set.step < kMostFrames;
}

Mat4 XAnimation_Evaluate(const XAnimation& animation, uint32_t time) {
    if (!animation.matrices.empty()) {
        const Bracket bracket(animation.matrices, time);
        // Matrices are not blended: the nearer key is taken, the earlier one at the midpoint.
        return (bracket.fraction <= 0.5f ? bracket.low : bracket.high)->second;
    }
    Mat3 linear = animation.rotations.empty() ? Mat_Identity() : Blend(animation.rotations, time);
    if (!animation.scales.empty()) {
        const Vec3 scale = Blend(animation.scales, time);
        for (int row = 0; row < 3; ++row) linear[row] *= scale[row];
    }
    return Mat4_FromRotation(linear, animation.positions.empty() ? Vec3{} : Blend(animation.positions, time));
}

}  // namespace tesmar
