// A buffer of task records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "script/tasks/task_record.h"

namespace tesmar {

/// Records back to back in one block that never grows, so adding one moves no other.
class TaskBuffer {
public:
    TaskBuffer() = default;
    explicit TaskBuffer(size_t size) : memory_(std::make_unique_for_overwrite<std::byte[]>(size)), size_(size) {}

    explicit operator bool() const { return memory_ != nullptr; }

    /// The first record, if it is not `End()`; each one's `next` leads on.
    TaskRecord* First() const { return At(0); }
    TaskRecord* End() const { return At(used_); }

    /// Adds a copy of the header with room behind it; null when the buffer is full.
    TaskRecord* Add(const TaskRecord& header, size_t payload_size) {
        if (size_ - used_ < sizeof header || size_ - used_ - sizeof header < payload_size) return nullptr;
        TaskRecord* task = new (End()) TaskRecord(header);
        used_ += sizeof header + payload_size;
        task->next = End();
        flags_seen_ |= header.flags;
        return task;
    }

    /// Whether a record with one of these flags has been added.
    bool MayHold(uint32_t flags) const { return flags_seen_ & flags; }

    void Clear() {
        used_ = 0;
        flags_seen_ = 0;
    }

private:
    TaskRecord* At(size_t offset) const { return reinterpret_cast<TaskRecord*>(memory_.get() + offset); }

    std::unique_ptr<std::byte[]> memory_;
    size_t size_ = 0;
    size_t used_ = 0;
    uint32_t flags_seen_ = 0;
};

/// The buffer that receives tasks.
TaskBuffer& Sched_NextBuffer();

}  // namespace tesmar
