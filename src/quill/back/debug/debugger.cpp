// The debugger's bookkeeping. It touches nothing of the program but the slots.
#include "quill/back/debug/debugger.h"

#include <algorithm>
#include <utility>

#include "base/path.h"
#include "base/text.h"

namespace tesmar::quill {

CDebugger::CDebugger(DebugInfo info, std::span<uint8_t> code, const SlotBytes& trap_call, BreakHook hook)
    : info_(std::move(info)), code_(code), trap_call_(trap_call), hook_(std::move(hook)) {
    for (Position position = 0; position < info_.lines.size(); ++position) {
        const SourcePosition source = info_.lines[position].source;
        if (source.file >= 0) line_map_[source] = position;
    }
}

bool CDebugger::SetBreakpoint(std::string_view file, int32_t line, bool set) {
    const auto found = line_map_.find({FileIndex(file), line});
    if (found == line_map_.end()) return false;
    if (set) {
        user_.insert(found->second);
    } else {
        user_.erase(found->second);
    }
    PatchSlot(found->second);
    return true;
}

void CDebugger::Step(StepMode mode) {
    mode_ = mode;
    if (mode == StepMode::Stop) {
        for (Position position : std::exchange(user_, {})) PatchSlot(position);
    }
    if (mode == StepMode::Stop || mode == StepMode::Run) {
        while (!temporary_.empty()) RemoveTemp(temporary_.begin()->first);
    } else {
        SetStepTargets();
    }
}

void CDebugger::OnBreak(uint32_t slot) {
    const auto line = std::partition_point(info_.lines.begin(), info_.lines.end(),
                                           [slot](const DebugLine& earlier) { return earlier.slot < slot; });
    if (line == info_.lines.end()) return;
    current_ = static_cast<Position>(line - info_.lines.begin());

    if (temporary_.contains(*current_)) {
        RemoveTemp(*current_);
        if (line->source == last_stop_) return SetStepTargets();
    }
    last_stop_ = line->source;
    const auto file = static_cast<size_t>(last_stop_.file);
    if (hook_) hook_(file < info_.files.size() ? info_.files[file] : std::string(), last_stop_.line);
}

bool CDebugger::StepsPast(uint32_t start, uint32_t length) const {
    return (mode_ == StepMode::Into || mode_ == StepMode::Over) &&
           std::none_of(temporary_.begin(), temporary_.end(),
                        [&](const auto& target) { return info_.lines[target.first].slot - start < length; });
}

int32_t CDebugger::FileIndex(std::string_view file) const {
    const auto found = std::find_if(info_.files.begin(), info_.files.end(), [file](const std::string& path) {
        return Str_EqualNoCase(path, file) || Str_EqualNoCase(Path_FileName(path), file);
    });
    return found == info_.files.end() ? -1 : static_cast<int32_t>(found - info_.files.begin());
}

std::vector<CDebugger::Position> CDebugger::StepTargets(Position position) const {
    const DbgMark mark = info_.lines[position].mark;
    switch (mark.type) {
        case MarkType::Jump: return {mark.target};
        case MarkType::ConditionalJump: return {mark.target, position + 1};
        case MarkType::Call: return {mode_ == StepMode::Into ? mark.target : position + 1};
        case MarkType::Return: break;
        default: return {position + 1};
    }
    std::vector<Position> return_points;
    for (Position caller = 0; caller < info_.lines.size(); ++caller) {
        if (info_.lines[caller].mark == DbgMark{MarkType::Call, mark.target}) return_points.push_back(caller + 1);
    }
    return return_points;
}

void CDebugger::SetStepTargets() {
    if (!current_) return;
    std::vector<Position> targets = StepTargets(*current_);
    std::erase_if(targets, [this](Position target) { return target >= info_.lines.size(); });
    for (size_t i = 0; i < targets.size(); ++i) {
        temporary_[targets[i]] = targets[(i + 1) % targets.size()];
        PatchSlot(targets[i]);
    }
}

void CDebugger::RemoveTemp(Position position) {
    while (auto breakpoint = temporary_.extract(position)) {
        PatchSlot(position);
        position = breakpoint.mapped();
    }
}

void CDebugger::PatchSlot(Position position) {
    const uint32_t slot = info_.lines[position].slot;
    if (uint64_t{slot} + kDebugSlotSize > code_.size()) return;
    if (user_.contains(position) || temporary_.contains(position)) {
        std::copy(trap_call_.begin(), trap_call_.end(), &code_[slot]);
    } else {
        std::fill_n(&code_[slot], kDebugSlotSize, kNop);
    }
}

}  // namespace tesmar::quill
