// How much of the thread's stack is left, for code that must stop a recursion before the stack overflows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesmar {

/// The bytes between the caller's frame and the end of the address range reserved for this thread's stack.
inline size_t StackBytesLeft() {
    uintptr_t lowest;
    uintptr_t current;
    // The thread's environment block keeps the start of that range at this offset.
    asm volatile("movl %%fs:0xE0C, %0\n\tmovl %%esp, %1" : "=r"(lowest), "=r"(current));
    return current - lowest;
}

}  // namespace tesmar
