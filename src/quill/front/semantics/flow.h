// Blocks, labels and the control-flow statements. Each is compiled into jumps while it is read; a jump whose target
// lies ahead waits in a chain until the parser gets there.
#pragma once

#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quill/front/diagnostics.h"
#include "quill/front/semantics/emitter.h"
#include "quill/front/semantics/expr.h"
#include "quill/front/symbols/symbol_table.h"

namespace tesmar::quill {

class Flow {
public:
    Flow(Emitter& emitter, CSymbolTable& symbols, Diagnostics& diagnostics)
        : emitter_(emitter), symbols_(symbols), diagnostics_(diagnostics) {}

    /// No jump leads out of a function, whatever its definition stands in.
    void EnterFunction();
    void LeaveFunction();
    void OpenBlock();
    void CloseBlock();
    /// Frees the statement's temporaries.
    void EndStatement();

    /// The jump that a false condition takes, to be landed behind the statement.
    JumpChain If(const Expr& condition);
    /// Lands the jump of `If` on the else part, and returns the jump over that part.
    JumpChain Else(JumpChain if_false);
    void Land(JumpChain jump) { emitter_.Backpatch(jump); }

    /// Begins a loop at the next instruction: the test of a while or for loop, the body of a do loop.
    void EnterLoop();
    /// Leaves the loop when the condition is false.
    void TestLoop(const Expr& condition);
    /// The step of a for loop is read before the body, so the code jumps over it and comes back.
    void BeginForStep();
    void EndForStep();
    /// Ends a while or for loop.
    void LeaveLoop();
    /// Ends a do loop.
    void LeaveDoLoop(const Expr& condition);
    void Break();
    /// In a do loop, this starts the body again without the test.
    void Continue();

    /// Cases are tests in source order. A body without `break` runs on into the next test, not the next body.
    void EnterSwitch(const Expr& value);
    /// The jump that another value takes, to be landed behind the case's body.
    JumpChain TestCase(const Expr& value);
    /// A label without statements shares the next body.
    void SkipToNextBody();
    void BeginCaseBody();
    void LeaveSwitch();

    /// A label is visible in the block that first names it, and in the blocks inside that one.
    void Goto(std::string_view name);
    void DefineLabel(std::string_view name);
    /// Reports, in one message, the labels that were jumped to and never defined.
    void CheckLabels();

private:
    struct Loop {
        Line top;
        Line next_pass;  ///< where `continue` and the end of the body go
        JumpChain to_body = {};
    };
    struct Switch {
        SymbolId value;
        size_t temps;  ///< how many temporaries must stay alive for the sake of `value`
        JumpChain to_next_body = {};
    };
    struct Label {
        std::string_view name;
        std::optional<Line> line = {};
        JumpChain waiting = {};
    };
    using LabelScope = std::unordered_map<std::string_view, Label*>;

    /// The constructs that are open, the innermost last.
    struct Nesting {
        std::vector<Loop> loops;
        std::vector<Switch> switches;
        std::vector<JumpChain> exits;  ///< of loops and switches alike
        std::vector<LabelScope> blocks = std::vector<LabelScope>(1);
    };

    void LandExits();
    Label& FindLabel(std::string_view name);

    Emitter& emitter_;
    CSymbolTable& symbols_;
    Diagnostics& diagnostics_;
    Nesting open_;
    Nesting outside_function_;
    std::deque<Label> labels_;
};

}  // namespace tesmar::quill
