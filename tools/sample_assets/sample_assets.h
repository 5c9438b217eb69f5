// The samples' asset writers: each fills a folder with what its game loads.
#pragma once

#include <string_view>

namespace tesmar::samples {

bool WriteYard(std::string_view folder);
bool WriteMarble(std::string_view folder);

}  // namespace tesmar::samples
