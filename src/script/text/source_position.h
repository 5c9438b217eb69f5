// Where a statement stands in its script, for error messages and the debugger.
#pragma once

#include <cstdint>
#include <string>

namespace tesmar {

struct SourcePosition {
    const char* file = nullptr;  ///< lives as long as the include list; null for a text without a file
    int32_t line = 0;
    int32_t offset = 0;  ///< in the file
    std::string statement{};
};

}  // namespace tesmar
