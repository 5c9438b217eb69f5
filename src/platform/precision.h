// The C library computes on the x87, whose precision Direct3D lowers to that of a float when it creates a device.
#pragma once

#include <cstdint>

namespace tesmar {

/// Calls `compute` with the x87 at its full precision, and returns the result rounded to a double.
template <class Compute>
double AtFullPrecision(Compute compute) {
    constexpr uint16_t kExtendedPrecision = 0x300;
    uint16_t saved;
    asm volatile("fnstcw %0" : "=m"(saved));
    const uint16_t full = saved | kExtendedPrecision;
    // The closure and the result are operands so that the compiler keeps the computation between the two switches.
    asm volatile("fldcw %0" : : "m"(full), "r"(&compute) : "memory");
    double result = compute();
    asm volatile("fldcw %1" : "+m"(result) : "m"(saved) : "memory");
    return result;
}

}  // namespace tesmar
