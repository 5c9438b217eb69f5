// The three-address instruction set between the two ends of the compiler. `a` and `b` are sources and `c` is the
// destination, unless the comment on an operation says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quill/listing/symbol.h"

namespace tesmar::quill {

enum class Op : uint8_t {
    None,           ///< line 0, which no jump can name
    BeginFunction,  ///< c: the function
    EndFunction,    ///< c: the function
    Goto,           ///< c: a line
    TrueGoto,       ///< a: the condition, c: a line
    FalseGoto,      ///< a: the condition, c: a line
    Push,           ///< c: an argument; all are computed first, then pushed last to first. An array gives its address.
    Call,           ///< a: a symbol that holds the address to call
    LocalCall,      ///< a: a function with a body, c: the line of its BeginFunction
    GetRetV,        ///< c: receives the result of the call on the line before; a floating result must be taken
    SetRetV,        ///< c: the value to return
    Equ,            ///< c = a, of equal kinds
    Conv,           ///< c = a, converted
    GetAddr,        ///< c = &a
    GetPValue,      ///< c = *a
    SetPValue,      ///< *c = a
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    And,
    Or,
    Xor,
    Left,
    Right,
    AndAnd,
    OrOr,
    Gt,
    Ge,
    Lt,
    Le,
    Eq,
    Ne,
    Neg,     ///< c = -a
    BitNot,  ///< c = ~a
    Not,     ///< c = !a
    Inc,     ///< c += 1
    Dec,     ///< c -= 1
    Exit,    ///< accepted by the grammar; has no machine code
};

/// The name in the listing's text and in messages, such as "FALSEGOTO".
std::string_view OpName(Op op);
/// The inverse of `OpName`.
std::optional<Op> ParseOp(std::string_view name);

/// Nothing, a symbol, or the number of a line of code.
class Operand {
public:
    constexpr Operand() = default;
    constexpr Operand(SymbolId symbol) : form_(Form::Symbol), value_(static_cast<uint32_t>(symbol)) {}

    static constexpr Operand Line(uint32_t line) {
        Operand operand;
        operand.form_ = Form::Line;
        operand.value_ = line;
        return operand;
    }

    constexpr bool IsEmpty() const { return form_ == Form::Empty; }
    constexpr bool IsSymbol() const { return form_ == Form::Symbol; }
    constexpr bool IsLine() const { return form_ == Form::Line; }
    constexpr SymbolId symbol() const { return SymbolId{value_}; }
    constexpr uint32_t line() const { return value_; }

    friend constexpr bool operator==(Operand, Operand) = default;

private:
    enum class Form : uint8_t { Empty, Symbol, Line };
    Form form_ = Form::Empty;
    uint32_t value_ = 0;
};

/// A line of a source file; `file` is an index of the `FileManager`.
struct SourcePosition {
    int32_t file = -1;
    int32_t line = 0;

    friend constexpr auto operator<=>(const SourcePosition&, const SourcePosition&) = default;
};

struct Instruction {
    Op op = Op::None;
    Operand a = {};
    Operand b = {};
    Operand c = {};
    /// The "P_" form: one operand is a pointer, and Add, Sub, Inc and Dec count in elements of `c`.
    bool pointer_form = false;
    SourcePosition position = {};
};

}  // namespace tesmar::quill
