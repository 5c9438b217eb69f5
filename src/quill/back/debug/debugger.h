// Breakpoints and stepping. A breakpoint is a debug slot patched into a call of the trap. A step puts temporary
// breakpoints on the positions that can follow the current one, and goes on like that until the source line changes.
//
// The program runs on the caller's thread: a stop is a call of the break hook, which returns when the program may go
// on.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "quill/back/debug/debug_info.h"

namespace tesmar::quill {

enum class StepMode : int32_t { Stop = -1, Run = 0, Into = 1, Over = 2 };

class CDebugger {
public:
    using SlotBytes = std::array<uint8_t, kDebugSlotSize>;
    /// Gets the path of the file, which is empty for the main source, and the line.
    using BreakHook = std::function<void(const std::string& file, int32_t line)>;

    /// `trap_call` is the instruction that leads to `OnBreak`.
    CDebugger(DebugInfo info, std::span<uint8_t> code, const SlotBytes& trap_call, BreakHook hook);

    /// Sets or clears the breakpoint of a source line. The file is named by its path or without its folder, in any
    /// case. False if there is no such file, or the line has no code.
    bool SetBreakpoint(std::string_view file, int32_t line, bool set);

    /// Says how the program goes on from its last stop. `Stop` also removes every breakpoint.
    void Step(StepMode mode);

    /// Handles the trap of the slot at this offset of the code.
    void OnBreak(uint32_t slot);

    /// Whether a step is under way that will not end within this stretch of the code.
    bool StepsPast(uint32_t start, uint32_t length) const;

private:
    using Position = uint32_t;

    int32_t FileIndex(std::string_view file) const;
    std::vector<Position> StepTargets(Position position) const;
    /// Sets the step targets of the current position, linked in a ring so that reaching one removes them all.
    void SetStepTargets();
    void RemoveTemp(Position position);
    /// Makes a slot a trap or no-operations, according to whether any breakpoint sits on it.
    void PatchSlot(Position position);

    DebugInfo info_;
    std::span<uint8_t> code_;
    SlotBytes trap_call_;
    BreakHook hook_;
    std::map<SourcePosition, Position> line_map_;  ///< the last position of each source line

    std::set<Position> user_;
    std::map<Position, Position> temporary_;  ///< each with the one that goes with it
    StepMode mode_ = StepMode::Run;
    std::optional<Position> current_;
    SourcePosition last_stop_;
};

}  // namespace tesmar::quill
