// What a fuzzer defines. No corpus is committed: each fuzzer starts from files that the fixture builders make.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tesmar {

/// Valid inputs for the fuzzer to start from.
std::vector<std::vector<uint8_t>> FuzzSeeds();

/// Feeds one input to the code under test; a crash, a hang or a sanitizer report is the finding.
void FuzzOne(std::span<const uint8_t> input);

}  // namespace tesmar
