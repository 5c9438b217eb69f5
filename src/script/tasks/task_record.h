// A waiting script function. Records lie back to back in the scheduler's buffers, each followed by what its function
// needs to go on: the locals of a WDL function, or the stack frame of a compiled one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/var.h"

namespace tesmar {

struct ENTITY;
struct Instruction;

inline constexpr uint32_t kTaskEarly = 0x1;
inline constexpr uint32_t kTaskLate = 0x2;
inline constexpr uint32_t kTaskGlobal = 0x4;  ///< survives the removal of its entity
inline constexpr uint32_t kTaskNative = 0x8;
inline constexpr uint32_t kTaskInkey = 0x10;
inline constexpr uint32_t kTaskFunctionPointer = 0x40;  ///< a compiled function that has yet to start
inline constexpr uint32_t kTaskAction = 0x80;           ///< the action that `me` was created with

struct TaskRecord {
    TaskRecord* next;  ///< where this record ends
    void* function;    ///< null once the task is spent or killed
    var counter;       ///< frames to wait, minus ticks to wait, or for a text input the index of its STRING
    uint32_t flags;    ///< kTask...
    union {
        const Instruction* waiting_node;
        uint32_t size;  ///< of a native task, header included
    };
    union {
        const Instruction* resume_node;
        void* resume_address;
    };
    ENTITY* me;
    ENTITY* you;
    union {
        var arguments[4];
        struct {
            int32_t resume_offset;  ///< of the resume address from the program's data area
            const char* name;
        } native;
    };

    /// The saved locals or frame.
    std::span<std::byte> Payload() {
        return {reinterpret_cast<std::byte*>(this + 1), reinterpret_cast<std::byte*>(next)};
    }
};
static_assert(sizeof(TaskRecord) == 48);
static_assert(offsetof(TaskRecord, me) == 24 && offsetof(TaskRecord, arguments) == 32);

}  // namespace tesmar
