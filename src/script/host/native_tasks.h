// How a compiled function waits, without a thread or a stack of its own. Its frame is all of its state, so `wait`
// copies the frame into a task and makes the function return 0 to its caller, which goes on at once. When the task is
// due the frame is copied back onto the stack, wherever that is by then, and the function goes on behind the call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/var.h"

namespace tesmar {

struct STRING;

// These are in native_tasks.S. The first three suspend only a compiled function that calls them directly.
extern "C" {

/// Waits `time` frames, or as many seconds if it is negative.
void Quill_Wait(var time);

/// Waits until a line has been typed into `string`, and gives `result`.
var Quill_Inkey(STRING* string);

/// Waits for one key; null stands for the engine's own string.
var Quill_Inchar(STRING* string);

/// Continues a function from a copy of its frame, with `value` as the result of the call that suspended it.
void Quill_ResumeFrame(const void* resume_address, const std::byte* frame, uint32_t size, std::byte* data_area,
                       var value);
}

}  // namespace tesmar
