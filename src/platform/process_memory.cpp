#include "platform/process_memory.h"

#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

namespace tesmar {

ProcessMemory Process_MeasureMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    ProcessMemory memory = {.committed = counters.PagefileUsage, .private_pages = 0};
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) memory.private_pages += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;  // the top of the address space
        address = next;
    }
    return memory;
}

}  // namespace tesmar
