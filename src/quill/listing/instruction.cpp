// The names of the operations.
#include "quill/listing/instruction.h"

#include <algorithm>
#include <iterator>

namespace tesmar::quill {
namespace {

constexpr std::string_view kOpNames[] = {"",
                                         "BeginFunction",
                                         "EndFunction",
                                         "GOTO",
                                         "TRUEGOTO",
                                         "FALSEGOTO",
                                         "PUSH",
                                         "CALL",
                                         "LOCALCALL",
                                         "GETRETV",
                                         "SETRETV",
                                         "EQU",
                                         "CONV",
                                         "GETADDR",
                                         "GETPVALUE",
                                         "SETPVALUE",
                                         "ADD",
                                         "SUB",
                                         "MUL",
                                         "DIV",
                                         "MOD",
                                         "AND",
                                         "OR",
                                         "XOR",
                                         "LEFT",
                                         "RIGHT",
                                         "ANDAND",
                                         "OROR",
                                         "GT",
                                         "GE",
                                         "LT",
                                         "LE",
                                         "EQ",
                                         "NE",
                                         "NEG",
                                         "BITNOT",
                                         "NOT",
                                         "INC",
                                         "DEC",
                                         "EXIT"};
static_assert(std::size(kOpNames) == static_cast<size_t>(Op::Exit) + 1);

}  // namespace

std::string_view OpName(Op op) { return kOpNames[static_cast<size_t>(op)]; }

std::optional<Op> ParseOp(std::string_view name) {
    const auto* found = std::find(std::begin(kOpNames), std::end(kOpNames), name);
    if (found == std::end(kOpNames)) return std::nullopt;
    return static_cast<Op>(found - std::begin(kOpNames));
}

}  // namespace tesmar::quill
