// Direct3D lowers the x87 to a float's precision when it creates or resets a device. The C library computes on the
// x87, and every double that a function returns in the 32-bit calling convention comes back on the x87 stack, which
// an emulated x87 rounds to the precision of the moment. A guard around one call therefore cannot hold: the result
// leaves it after the precision has gone back down. So the precision is set again whenever the device has changed it.
#pragma once

#include <cstdint>

namespace tesmar {

/// Sets the x87 to its 64-bit mantissa, leaving rounding and exception masks as they are.
inline void X87_SetFullPrecision() {
    constexpr uint16_t kPrecisionBits = 0x300;
    uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    control |= kPrecisionBits;
    asm volatile("fldcw %0" : : "m"(control));
}

}  // namespace tesmar
