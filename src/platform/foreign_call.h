// Calls into a library whose calling convention is not known.
#pragma once

#include <cstdint>

namespace tesmar {

/// Calls a cdecl or stdcall function of up to four 32-bit arguments, and gives what it leaves in EAX.
extern "C" int32_t Foreign_Call(const void* function, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0);

}  // namespace tesmar
