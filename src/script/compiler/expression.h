// An expression as a checked tree, and the two passes around it: the parser builds it from the statement being read,
// and the generator turns it into an x86 function without arguments that returns the expression's value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tesmar {

enum class ExprOp : uint8_t {
    kConstant,  ///< value

    // Places, which can be read, assigned and passed by address.
    kVariable,         ///< at the address `value`
    kField,            ///< at `extra` bytes behind where the pointer at `value` points
    kElement,          ///< element `left` of the `extra` elements at `value`
    kArgumentElement,  ///< element `left` of the array that the argument variable at `value` points to
    kTextString,       ///< string slot `left` of the TEXT `value`

    kFlag,  ///< whether the place `left` has any bit of the mask `value`

    kNegate,
    kNot,
    kComplement,

    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kModulo,
    kShiftLeft,
    kShiftRight,
    kBitAnd,
    kBitOr,
    kBitXor,
    kLess,
    kGreater,
    kLessOrEqual,
    kGreaterOrEqual,
    kEqual,
    kNotEqual,
    kAnd,
    kOr,

    kAssign,      ///< `right` to the place or flag `left`
    kAddressOf,   ///< of the place `left`
    kEngineCall,  ///< of the cdecl function at `value`
    kScriptCall,  ///< of the function value `left`
};

struct Expr {
    ExprOp op = ExprOp::kConstant;
    int32_t value = 0;
    int32_t extra = 0;
    const Expr* left = nullptr;
    const Expr* right = nullptr;
    std::vector<const Expr*> arguments{};
};

struct Expression {
    std::deque<Expr> nodes;
    const Expr* root = nullptr;
    const Expr* target = nullptr;  ///< the place that it assigns to, if any
};

/// What an expression is for. A condition may not assign.
enum class ExprUse { kStatement, kCondition };

/// Parses the tokens of the current statement from `first_token` on, reporting the first error.
std::optional<Expression> WdlExpr_Parse(size_t first_token, ExprUse use);

/// Appends the expression's code.
void WdlExpr_Generate(const Expression& expression, std::vector<uint8_t>& code);

}  // namespace tesmar
