// Parses an expression by precedence climbing, resolving names and checking arguments as it goes.
//
// The statement's tokens are first joined into one text without blanks, in which "@" and a token number stands for a
// string literal. Every function here returns null once an error has been reported.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "base/text.h"
#include "core/diag/script_errors.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "core/objects/variables.h"
#include "core/script_api.h"
#include "script/compiler/expression.h"
#include "script/compiler/script_function.h"
#include "script/definitions/language.h"
#include "script/function.h"
#include "script/operands/operand.h"
#include "script/run/calls.h"
#include "script/text/defines.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

// Both passes recurse, and a command may be compiled deep inside other calls.
constexpr size_t kMaxNodes = 2048;
// Counts the Unary calls in progress. Parentheses, indexes, arguments and prefixes all pass
// through Unary, so this one limit bounds the recursion for each of them.
constexpr int kMaxNesting = 200;

// A name runs up to the first of these. "@" is not among them, so the mark of a string literal is
// read as a name.
constexpr std::string_view kNameEnds = "-*+/()[]<>=!~&|^%,";
constexpr int kAssignmentLevel = 2;

// A higher level binds more tightly; kAssignmentLevel is the lowest in the table.
struct Operator {
    std::string_view text;
    int level;
    ExprOp op;  ///< of a combined assignment, what it combines
};

// The first match wins. Shifts bind more loosely than they do in C.
// clang-format off
constexpr Operator kOperators[] = {
    {"||", 3, ExprOp::kOr}, {"&&", 4, ExprOp::kAnd}, {"!=", 8, ExprOp::kNotEqual}, {"==", 8, ExprOp::kEqual},
    {"<=", 9, ExprOp::kLessOrEqual}, {">=", 9, ExprOp::kGreaterOrEqual},
    {"+=", 2, ExprOp::kAdd}, {"-=", 2, ExprOp::kSubtract}, {"*=", 2, ExprOp::kMultiply}, {"/=", 2, ExprOp::kDivide},
    {"&=", 2, ExprOp::kBitAnd}, {"|=", 2, ExprOp::kBitOr}, {"^=", 2, ExprOp::kBitXor}, {"%=", 2, ExprOp::kModulo},
    {"=", 2, ExprOp::kAssign},
    {">>", 5, ExprOp::kShiftRight}, {"<<", 5, ExprOp::kShiftLeft}, {"|", 5, ExprOp::kBitOr},
    {"^", 6, ExprOp::kBitXor}, {"&", 7, ExprOp::kBitAnd}, {"<", 9, ExprOp::kLess}, {">", 9, ExprOp::kGreater},
    {"+", 10, ExprOp::kAdd}, {"-", 10, ExprOp::kSubtract},
    {"*", 11, ExprOp::kMultiply}, {"/", 11, ExprOp::kDivide}, {"%", 11, ExprOp::kModulo},
};
// clang-format on

std::nullptr_t Fail(std::string_view title, std::string_view text1 = {}, std::string_view text2 = {}) {
    Err_Script(title, text1, text2);
    return nullptr;
}

/// Shows a message that neither counts as an error nor hides a later one in the same statement.
void Warn(std::string_view title, std::string_view text) {
    const int count = script_errors.count;
    const int last_statement = script_errors.last_statement;
    Err_Script(title, text);
    script_errors.count = count;
    script_errors.last_statement = last_statement;
}

// Relies on the order of the enumerators: a new ExprOp between these two counts as a place that
// can be assigned to or passed by address.
bool IsPlace(const Expr& expr) { return expr.op >= ExprOp::kVariable && expr.op <= ExprOp::kTextString; }

// The parameter names of a function are defined as these four variables, so a parameter in a body
// arrives here as one of their addresses.
bool IsArgument(int32_t address) {
    const var* arguments[] = {&ev::_arg1, &ev::_arg2, &ev::_arg3, &ev::_arg4};
    return std::ranges::any_of(arguments, [address](const var* argument) { return Script_Value(argument) == address; });
}

// The type test must come first, because the cast holds for a WdlVariable only. The variable's
// class is the top byte of its header.
bool IsLocal(const WdlOperand& operand) {
    return operand.object_type == WdlType::kVariable &&
           VarClass(static_cast<WdlVariable*>(operand.object)->header >> 24) == VarClass::kLocal;
}

bool IsTextString(const WdlOperand& operand) {
    return operand.object_type == WdlType::kText && operand.value_type == WdlType::kString;
}

/// The elements from the operand to the end of its variable; 0 for anything that cannot be indexed.
int32_t ElementsFrom(const WdlOperand& operand) {
    std::span<var> values;
    if (operand.object_type == WdlType::kVariable) values = static_cast<WdlVariable*>(operand.object)->Values();
    if (operand.object_type == WdlType::kEngineVariable) values = static_cast<EngVar*>(operand.object)->values;
    const auto* first = static_cast<const var*>(operand.address);
    return values.empty() || first < values.data() ? 0 : static_cast<int32_t>(values.data() + values.size() - first);
}

// The number after "@" counts from the start of the statement, not from `first`, because
// LiteralText looks it up in the full token list. If token 4 is a string, tokens 2 to 4 may give
// "x=@4".
std::string JoinTokens(const std::vector<Token>& tokens, size_t first) {
    std::string text;
    for (size_t i = first; i < tokens.size(); ++i) {
        text += tokens[i].kind == TokenKind::kString ? "@" + std::to_string(i) : tokens[i].text;
    }
    return text;
}

/// What a function takes.
struct Signature {
    int32_t parameter_count;
    // Two bits for each parameter, the first one in the lowest two.
    uint32_t parameter_kinds;
    bool is_script;
};

// Works from left to right with no way back: each function removes what it has read from the front
// of rest_. An object parses one text only, since Parse moves the result out.
class Parser {
public:
    Parser(std::string_view text, ExprUse use) : rest_(text), may_assign_(use == ExprUse::kStatement) {}

    std::optional<Expression> Parse() && {
        result_.root = Binary(kAssignmentLevel);
        // A comma left at the outermost level gets its own message before the test for other
        // leftover text, such as a surplus ")".
        if (!result_.root || !ListEnds()) return std::nullopt;
        if (rest_.empty()) return std::move(result_);
        Err_Script(kSyntaxError, "- missing semicolon?", rest_.substr(0, 40));
        return std::nullopt;
    }

private:
    /// The operand that a place was made from.
    struct Origin {
        const Expr* expr = nullptr;
        std::string_view name;
        WdlOperand operand;
    };

    // Later nodes and origin_ keep the returned pointer, so growth of `nodes` must not move the
    // nodes already in it.
    const Expr* Make(Expr expr) {
        if (result_.nodes.size() == kMaxNodes) return Fail(kSyntaxError, "expression too complex");
        return &result_.nodes.emplace_back(std::move(expr));
    }

    // A null side means that its error has been reported, so null is passed on without a second
    // message.
    const Expr* MakeBinary(ExprOp op, const Expr* left, const Expr* right) {
        return left && right ? Make({.op = op, .left = left, .right = right}) : nullptr;
    }

    bool Accept(char c) {
        const bool found = rest_.starts_with(c);
        if (found) rest_.remove_prefix(1);
        return found;
    }

    /// A comma belongs between the arguments that a function has, and nowhere else.
    bool ListEnds() {
        // Arguments leaves a surplus comma unread. In "f(1,2)" with one parameter, the comma after
        // 1 is found here.
        if (rest_.starts_with(',')) Fail(kBadParameter, "unknown function");
        return !rest_.starts_with(',');
    }

    const Expr* Close(const Expr* inside, char bracket) {
        if (!inside || !ListEnds()) return nullptr;
        return Accept(bracket) ? inside : Fail(kSyntaxError, "- number of brackets");
    }

    // Two-character operators have to stand before those they begin with: in "a<=b", an earlier
    // "<" would match and leave "=b" as the right side.
    const Operator* PeekOperator() const {
        const auto* op =
            std::ranges::find_if(kOperators, [this](const Operator& o) { return rest_.starts_with(o.text); });
        return op == std::end(kOperators) ? nullptr : op;
    }

    // binary = unary (operator binary)*
    const Expr* Binary(int lowest_level) {
        // The right side is read one level higher, which groups equal levels from the left. In
        // "8-4-2", Binary(11) reads 4 and stops at the second "-" of level 10, giving (8-4)-2. In
        // "1+2*3" it goes on through "*" of level 11, giving 1+(2*3).
        const Expr* left = Unary();
        for (const Operator* op; left && (op = PeekOperator()) && op->level >= lowest_level;) {
            rest_.remove_prefix(op->text.size());
            left = op->level == kAssignmentLevel ? Assignment(left, op->op)
                                                 : MakeBinary(op->op, left, Binary(op->level + 1));
        }
        return left;
    }

    // assignment = place ("=" | "+=" | ...) binary
    const Expr* Assignment(const Expr* target, ExprOp combined) {
        // The permission is used up before the right side is read, so "a=b=1" fails at the second
        // "=". In an expression that is no statement, the first one fails already.
        if (!std::exchange(may_assign_, false)) return Fail(kBadParameter, "too complex");
        // In "a+b=1" the target is the sum while origin_ holds b, so they differ. Parentheses add
        // no node, so "(a)=1" passes.
        if (target != origin_.expr) return Fail(kSyntaxError, "- arithmetic");
        // All checks that use origin_ come before the right side is parsed, because each name read
        // there overwrites it.
        if (origin_.operand.IsConstant() || (origin_.operand.flags & kOperandReadOnly))
            return Fail(kReadOnly, origin_.name);
        if (origin_.operand.flags & kOperandWarnOnWrite) Warn(kReadOnly, origin_.name);
        const Expr* value = Binary(kAssignmentLevel);
        // "x+=3" becomes x = x+3, with the same target node on both sides. The whole right side is
        // read first, so "x*=2+3" multiplies by 5.
        if (combined != ExprOp::kAssign) value = MakeBinary(combined, target, value);
        if (value && value->op == ExprOp::kFlag && target->op == ExprOp::kFlag) {
            return Fail(kSyntaxError, "Flags can't be assigned each other");
        }
        // A flag is not stored by itself, so the target is the place that holds it. The assignment
        // node below still gets the flag node.
        result_.target = target->op == ExprOp::kFlag ? target->left : target;
        return MakeBinary(ExprOp::kAssign, target, value);
    }

    // unary = ("-" | "~" | "!") unary | primary
    const Expr* Unary() {
        if (nesting_ == kMaxNesting) return Fail(kSyntaxError, "expression too complex");
        // Nothing may return between this and the decrement, or the count would stay too high for
        // the rest of the expression.
        ++nesting_;
        // Binary has already taken the operator between two operands, so a "-" found here is a
        // sign: "a--1" is a-(-1).
        const Expr* expr = Accept('-')   ? Prefixed(ExprOp::kNegate)
                           : Accept('~') ? Prefixed(ExprOp::kComplement)
                           : Accept('!') ? Prefixed(ExprOp::kNot)
                                         : Primary();
        --nesting_;
        return expr;
    }

    const Expr* Prefixed(ExprOp op) {
        // Reads a unary and not a binary, so that "-a*b" is (-a)*b.
        const Expr* operand = Unary();
        if (!operand) return nullptr;
        if (op == ExprOp::kNot && operand->op == ExprOp::kFlag) return Fail(kSyntaxError, "'!' invalid for flags");
        return Make({.op = op, .left = operand});
    }

    // primary = "(" binary ")" | name "(" arguments ")" | name "[" binary "]" | name
    const Expr* Primary() {
        const std::string_view name = rest_.substr(0, rest_.find_first_of(kNameEnds));
        rest_.remove_prefix(name.size());
        // The name is empty when the text has ended or begins with one of kNameEnds. Of these only
        // "(" can start an operand here.
        if (name.empty()) return Accept('(') ? Close(Binary(kAssignmentLevel), ')') : Fail(kSyntaxError);
        if (Accept('(')) return Call(name);
        if (const char* text = LiteralText(name)) return Literal(text);
        // No message is added on failure, so the call has to have reported it. ScriptCall passes
        // false and writes its own.
        const auto operand = Wdl_ParseParameter(name, WdlType::kAny, true);
        if (!operand) return nullptr;
        const Expr* expr = Accept('[') ? Element(*operand, Close(Binary(kAssignmentLevel), ']')) : Operand(*operand);
        // Set only now because parsing an index changes it: in "a[i]=1" it holds i for a while,
        // and must name a again when Assignment compares it.
        origin_ = {expr, name, *operand};
        return expr;
    }

    /// The text that a name stands for, if it is a string literal or is defined as one.
    static const char* LiteralText(std::string_view name) {
        const std::string word(name);
        // Primary has ruled out an empty name, so there is a first character.
        if (name[0] != '@') {
            const WdlParam defined = Def_Substitute({word.c_str(), TokenKind::kWord});
            return defined.kind == TokenKind::kString ? defined.text : nullptr;
        }
        const std::vector<Token>& tokens = Wdl_Reader().Current().tokens;
        const size_t index = std::strtoul(word.c_str() + 1, nullptr, 10);
        // Writing the number out again and comparing rejects "@", "@07" and "@3x", which strtoul
        // would accept as 0, 7 and 3.
        const bool is_literal =
            index < tokens.size() && tokens[index].kind == TokenKind::kString && word == "@" + std::to_string(index);
        return is_literal ? tokens[index].text.c_str() : nullptr;
    }

    const Expr* Literal(const char* text) {
        const STRING* string = Str_New(text, kBlankName);
        return string ? Make({.op = ExprOp::kConstant, .value = Script_Value(string)}) : Fail(kBadParameter);
    }

    const Expr* Operand(const WdlOperand& operand) {
        if (operand.IsConstant()) return Make({.op = ExprOp::kConstant, .value = operand.constant});
        // A TEXT without an index goes through Element with a constant index, so both spellings
        // give the same kind of node.
        if (IsTextString(operand)) return Element(operand, Make({.op = ExprOp::kConstant}));
        const Expr* place = Make({.op = operand.flags & kOperandIndirect ? ExprOp::kField : ExprOp::kVariable,
                                  .value = Script_Value(operand.address),
                                  .extra = operand.field_offset});
        if (!place || operand.value_type != WdlType::kFlag) return place;
        // Assignment counts on this shape when it takes the place from `left`.
        return Make({.op = ExprOp::kFlag, .value = operand.constant, .left = place});
    }

    const Expr* Element(const WdlOperand& array, const Expr* index) {
        if (!index) return nullptr;
        if (IsTextString(array)) {
            // The node keeps the TEXT object itself, so it must be known while compiling.
            if (!array.object) return Fail(kSyntaxError, "TEXT synonyms not possible in expressions");
            return Make({.op = ExprOp::kTextString, .value = Script_Value(array.object), .left = index});
        }
        const int32_t address = Script_Value(array.address);
        // Must precede the count. What an argument points to is known only at run time, so its
        // node carries no number of elements.
        if (IsArgument(address)) return Make({.op = ExprOp::kArgumentElement, .value = address, .left = index});
        const int32_t count = ElementsFrom(array);
        if (count == 0) return Fail(kSyntaxError, "VAR or STRING expected");
        return Make({.op = ExprOp::kElement, .value = address, .extra = count, .left = index});
    }

    const Expr* Call(std::string_view name) {
        const std::string written(name);
        // The name is tried as written, then through its define, and only then as a script
        // function. An engine function therefore hides a script function of the same name.
        const ScriptApiRow* row = ScriptApi_Find(written);
        if (!row) row = ScriptApi_Find(Def_Lookup(written.c_str()));
        if (!row) return ScriptCall(written);
        const void* entry = ScriptApi_WdlEntry(*row);
        if (!entry) return Fail(kSyntaxError, name, "() function unknown");
        return Arguments({.op = ExprOp::kEngineCall, .value = Script_Value(entry)},
                         {row->argument_count, row->argument_kinds, false});
    }

    const Expr* ScriptCall(const std::string& name) {
        auto callee = Wdl_ParseParameter(name, WdlType::kAny, false);
        // A script may call a function that it defines further down; a command may not.
        if (!callee && Wdl_StartingUp()) callee = Wdl_ParseParameter(name, WdlType::kFunction, false);
        if (!callee || callee->value_type != WdlType::kFunction) return Fail(kSyntaxError, name, "() function unknown");
        const Expr* function = Operand(*callee);
        if (!function) return nullptr;
        // A variable that holds a function has no record here, so its parameter count is taken as
        // 0. The same count stands in the record of a function not yet defined or declared with
        // its parameters.
        const ScriptFunction* record = callee->IsConstant() ? Func_Record(callee->address) : nullptr;
        return Arguments({.op = ExprOp::kScriptCall, .left = function},
                         {record ? record->parameter_count : 0, record ? record->parameter_kinds : 0, true});
    }

    // arguments = [binary ("," binary)*]
    // A function without parameters may still be given one argument.
    const Expr* Arguments(Expr call, const Signature& signature) {
        const auto wanted = static_cast<size_t>(signature.parameter_count);
        if (!rest_.starts_with(')')) {
            do {
                // The number of arguments so far is the index of this one: the third shifts by 4
                // and takes bits 4 and 5. The comma is accepted only while more are wanted.
                const auto kind = ArgumentKind{signature.parameter_kinds >> 2 * call.arguments.size() & 3};
                const Expr* argument = Binary(kAssignmentLevel);
                if (argument && kind == ArgumentKind::kAddress) argument = AddressArgument(argument, signature);
                if (!argument) return nullptr;
                call.arguments.push_back(argument);
            } while (call.arguments.size() < wanted && Accept(','));
        }
        // Has to be worked out before the move below empties `call`. The message waits until the
        // closing bracket has been checked.
        const bool too_few = call.arguments.size() < wanted;
        const Expr* expr = Close(Make(std::move(call)), ')');
        return expr && too_few ? Fail(kBadParameter, "wrong parameter number") : expr;
    }

    const Expr* AddressArgument(const Expr* argument, const Signature& signature) {
        // These already yield an address, or the null address, and are passed on as values.
        // Anything else must be a place, whose address is taken.
        const bool holds_address = argument->op == ExprOp::kEngineCall ||
                                   (argument->op == ExprOp::kConstant && argument->value == 0) ||
                                   (argument->op == ExprOp::kVariable && IsArgument(argument->value));
        if (holds_address) return argument;
        if (!IsPlace(*argument)) return Fail(kSyntaxError, "vector expected");
        // The callee's own locals would take the place of the caller's.
        if (signature.is_script && argument == origin_.expr && IsLocal(origin_.operand)) {
            return Fail(kSyntaxError, "local var can't be passed as vector");
        }
        return Make({.op = ExprOp::kAddressOf, .left = argument});
    }

    // A view of the caller's string, which must outlive the parser.
    std::string_view rest_;
    bool may_assign_;
    int nesting_ = 0;
    Origin origin_;  // of the name that was parsed last
    Expression result_;
};

}  // namespace

std::optional<Expression> WdlExpr_Parse(size_t first_token, ExprUse use) {
    // `text` owns the characters that the parser views. String literals are still fetched from the
    // reader, so the current statement must stay the same until Parse returns.
    const std::string text = JoinTokens(Wdl_Reader().Current().tokens, first_token);
    return Parser(text, use).Parse();
}

}  // namespace tesmar
