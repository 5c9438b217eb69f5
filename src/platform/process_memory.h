// What the process holds in memory: as the system counts it, and as its own address space shows it.
#pragma once

#include <cstddef>

namespace tesmar {

struct ProcessMemory {
    size_t committed;      ///< the system's count of the process's committed bytes
    size_t private_pages;  ///< the committed private pages of the address space, walked region by region
};

/// Where the two differ, the system holds memory of its own that no module of the process allocated: a leak shows in
/// both, memory that the system keeps only in the first.
ProcessMemory Process_MeasureMemory();

}  // namespace tesmar
