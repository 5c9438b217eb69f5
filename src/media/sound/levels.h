// Script volumes, balances and frequencies as the channels take them, in integers: the x87 would round a product of
// floats differently once Direct3D has lowered its precision.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/var.h"

namespace tesmar {

inline constexpr int kLoudestIndex = 63;

/// The index 0..63 of a volume in `var` percent under sound_vol: volume x sound_vol / 128, so that 50 gives 39 and
/// every product from 8064 on plays at full level.
constexpr int Sound_VolumeIndexOf(var volume, var sound_vol) {
    return std::clamp(Var_Mul(volume, sound_vol) >> 17, 0, kLoudestIndex);
}

/// The balance index -63..63 of a balance of -100 (left) to 100 (right).
constexpr int Sound_BalanceIndexOf(var balance) {
    return std::clamp((balance / 100) >> 4, -kLoudestIndex, kLoudestIndex);
}

/// The frequency factor of a percentage, of which the channels take 1/1024: 100 percent gives 1000, not 1024.
constexpr uint32_t Sound_FrequencyFactorOf(var percent) { return static_cast<uint32_t>(Var_Mul(percent, 10)); }

/// The index of a volume in `var` percent under a master volume in `var` percent, as media streams take it.
constexpr int Sound_MediaIndexOf(var volume, var master) {
    const int64_t index = int64_t{volume} * master * kLoudestIndex / (int64_t{10000} << 20);
    return static_cast<int>(std::clamp<int64_t>(index, 0, kLoudestIndex));
}

}  // namespace tesmar
