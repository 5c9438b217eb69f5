// The values of number and character tokens.
#pragma once

#include <cstdint>
#include <string_view>

#include "quill/listing/symbol.h"

namespace tesmar::quill {

/// An integer or floating token. A leading zero does not make a number octal.
Constant NumberValue(std::string_view token);

/// An integer token as the length of an array. One that does not fit 32 bits gives the largest length, not its low
/// bits.
uint32_t DimensionValue(std::string_view token);

/// A character token with its quotes. Characters above 127 are negative; escapes other than C's simple ones are 0.
Constant CharacterValue(std::string_view token);

}  // namespace tesmar::quill
