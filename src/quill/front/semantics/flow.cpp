// The shapes that the statements compile to:
//
//     while (c) s          top: c; if false exit; s; goto top; exit:
//     do s while (c);      top: s; c; if true top; exit:
//     for (i; c; n) s      i; top: c; if false exit; goto body; step: n; goto top; body: s; goto step; exit:
//     case v: s            v; if different next; s; next:
#include "quill/front/semantics/flow.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tesmar::quill {

void Flow::EnterFunction() { outside_function_ = std::exchange(open_, {}); }

void Flow::LeaveFunction() { open_ = std::move(outside_function_); }

void Flow::OpenBlock() {
    symbols_.PushScope();
    open_.blocks.emplace_back();
}

void Flow::CloseBlock() {
    symbols_.PopScope();
    open_.blocks.pop_back();
}

void Flow::EndStatement() { emitter_.ReleaseTemps(open_.switches.empty() ? 0 : open_.switches.back().temps); }

JumpChain Flow::If(const Expr& condition) {
    JumpChain if_false;
    emitter_.Jump(if_false, Op::FalseGoto, condition.symbol);
    return if_false;
}

JumpChain Flow::Else(JumpChain if_false) {
    JumpChain to_end;
    emitter_.Jump(to_end);
    Land(if_false);
    return to_end;
}

void Flow::EnterLoop() {
    open_.loops.push_back({emitter_.NewLabel(), emitter_.NewLabel()});
    open_.exits.emplace_back();
}

void Flow::TestLoop(const Expr& condition) { emitter_.Jump(open_.exits.back(), Op::FalseGoto, condition.symbol); }

void Flow::BeginForStep() {
    Loop& loop = open_.loops.back();
    emitter_.Jump(loop.to_body);
    loop.next_pass = emitter_.NewLabel();
}

void Flow::EndForStep() {
    Loop& loop = open_.loops.back();
    emitter_.Jump(loop.top);
    emitter_.Backpatch(loop.to_body);
}

void Flow::LeaveLoop() {
    Continue();
    open_.loops.pop_back();
    LandExits();
}

void Flow::LeaveDoLoop(const Expr& condition) {
    emitter_.Jump(open_.loops.back().top, Op::TrueGoto, condition.symbol);
    open_.loops.pop_back();
    LandExits();
}

void Flow::LandExits() {
    emitter_.Backpatch(open_.exits.back());
    open_.exits.pop_back();
}

void Flow::Break() {
    if (open_.exits.empty()) diagnostics_.Fail("break outside loop/case");
    emitter_.Jump(open_.exits.back());
}

void Flow::Continue() {
    if (open_.loops.empty()) diagnostics_.Fail("continue outside loop");
    emitter_.Jump(open_.loops.back().next_pass);
}

void Flow::EnterSwitch(const Expr& value) {
    open_.switches.push_back({value.symbol, emitter_.live_temps()});
    open_.exits.emplace_back();
}

JumpChain Flow::TestCase(const Expr& value) {
    const Expr differs = emitter_.NewTemp(Kind::Long);
    emitter_.Emit(Op::Ne, open_.switches.back().value, value.symbol, differs.symbol);
    JumpChain if_different;
    emitter_.Jump(if_different, Op::TrueGoto, differs.symbol);
    return if_different;
}

void Flow::SkipToNextBody() { emitter_.Jump(open_.switches.back().to_next_body); }

void Flow::BeginCaseBody() { emitter_.Backpatch(open_.switches.back().to_next_body); }

void Flow::LeaveSwitch() {
    BeginCaseBody();
    open_.switches.pop_back();
    LandExits();
}

Flow::Label& Flow::FindLabel(std::string_view name) {
    for (auto block = open_.blocks.rbegin(); block != open_.blocks.rend(); ++block) {
        if (const auto label = block->find(name); label != block->end()) return *label->second;
    }
    labels_.push_back({name});
    open_.blocks.back()[name] = &labels_.back();
    return labels_.back();
}

void Flow::Goto(std::string_view name) {
    Label& label = FindLabel(name);
    if (label.line) {
        emitter_.Jump(*label.line);
    } else {
        emitter_.Jump(label.waiting);
    }
}

void Flow::DefineLabel(std::string_view name) {
    Label& label = FindLabel(name);
    label.line = emitter_.NewLabel();
    emitter_.Backpatch(label.waiting);
}

void Flow::CheckLabels() {
    // In the order of internal names such as "@a_00012", so "a0" comes before "a", and "a_b" after it.
    std::vector<std::string> missing;
    for (const Label& label : labels_) {
        if (!label.line) missing.push_back(std::string(label.name) + '_');
    }
    std::stable_sort(missing.begin(), missing.end());

    std::string message;
    for (const std::string& key : missing) message += "Label:" + key.substr(0, key.size() - 1) + " not found!";
    if (!message.empty()) diagnostics_.Error(message);
}

}  // namespace tesmar::quill
