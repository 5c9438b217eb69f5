// The two bits of an entity's flags that decide how it is blended.
#pragma once

#include <cstdint>

namespace tesmar {

inline constexpr uint32_t kObjectOverlay = 0x1000;
inline constexpr uint32_t kObjectBright = 0x200000;

}  // namespace tesmar
