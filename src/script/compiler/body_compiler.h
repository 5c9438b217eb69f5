// Compiles the statements of one function, as the definition loop reads them, into its body.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "script/compiler/expression.h"
#include "script/compiler/script_function.h"
#include "script/definitions/keywords.h"

namespace tesmar {

struct InstructionSyntax;

class BodyCompiler {
public:
    explicit BodyCompiler(const char* function_name) : function_name_(function_name) {}

    /// Compiles the statement being read.
    WdlResult CompileStatement();

    /// Takes the closing brace of an inner block.
    void CloseBlock();

    /// Resolves the jumps and hands over the body; null for one without instructions.
    std::unique_ptr<FunctionBody> Finish();

private:
    enum class BlockKind { kPlain, kIf, kElse, kWhile };

    struct Block {
        BlockKind kind;
        uint32_t head;  // its condition, or the jump over an ELSE block
        std::vector<uint32_t> breaks{};
    };

    struct Goto {
        uint32_t instruction;
        std::string label;
    };

    WdlResult OpenBlock(std::optional<uint32_t> closed_if);
    WdlResult SimpleStatement();
    WdlResult Local();
    WdlResult Label();
    WdlResult Jump();
    WdlResult LoopJump();
    WdlResult Exit();
    WdlResult Command(const InstructionSyntax& syntax);
    WdlResult Code(Opcode opcode, size_t first_token, ExprUse use);
    void Resolve(const Goto& jump);

    Instruction& Add(Opcode opcode);
    uint32_t NextIndex() const { return static_cast<uint32_t>(instructions_.size()); }

    const char* function_name_;
    std::vector<Instruction> instructions_;
    std::vector<uint8_t> code_;
    int local_count_ = 0;
    std::vector<Block> blocks_;
    std::optional<uint32_t> closed_if_;  // the condition whose block the last statement closed
    NoCaseMap<uint32_t> labels_;
    std::vector<Goto> gotos_;
};

}  // namespace tesmar
