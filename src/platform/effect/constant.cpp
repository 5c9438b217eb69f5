/*
 * Evaluates constant expressions straight from a token stream, without building a tree. Evaluator
 * descends from the loosest operator level through signs to literals, names, lists and casts, and
 * each level returns a flat row of numbers with a flag that says whether they count as integers.
 * That flag decides whether a later division drops its fraction. Casts and constructors go through
 * FitConstant, which gives a row the size of its type. Errors go to Tokens::Fail, and the code
 * after such a call relies on it not returning.
 */
#include "platform/effect/constant.h"

#include <charconv>
#include <cmath>

#include "base/text.h"
#include "platform/effect/types.h"

namespace tesmar::fx {
namespace {

constexpr int kMaxNesting = 64;

// The binary operators, loosest first.
constexpr std::string_view kPrecedence[] = {"|", "+-", "*/"};

// The operator characters come from kPrecedence or the unary minus, so the default case is
// division. Dividing by zero gives an infinity or NaN, which IntegerBits later turns into 0.
double Apply(char operation, double a, double b) {
    switch (operation) {
        case '|': return IntegerBits(a) | IntegerBits(b);
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        default: return a / b;
    }
}

class Evaluator {
public:
    Evaluator(Tokens& tokens, const ConstantLookup& lookup) : tokens_(tokens), lookup_(lookup) {}

    /// binary: operand (operator operand)*
    Constant Binary(size_t level = 0) {
        if (level == std::size(kPrecedence)) return Unary();
        Constant left = Binary(level + 1);
        // Looping here, with operands read one level tighter, groups from the left: 8 - 2 - 1 is
        // (8 - 2) - 1 = 5.
        while (tokens_.Peek().kind == Token::Kind::Symbol &&
               kPrecedence[level].find(tokens_.Peek().text) != std::string_view::npos) {
            const char operation = tokens_.Next().text[0];
            left = Combine(operation, std::move(left), Binary(level + 1));
        }
        return left;
    }

private:
    Constant Combine(char operation, Constant left, Constant right) const {
        // A single number is spread over the other operand's size, so 2 * {1, 2, 3} gives {2, 4,
        // 6}.
        if (left.numbers.size() == 1) left.numbers = Numbers(right.numbers.size(), left.numbers[0]);
        if (right.numbers.size() == 1) right.numbers = Numbers(left.numbers.size(), right.numbers[0]);
        if (left.numbers.size() != right.numbers.size()) tokens_.Fail("the operands differ in size");
        left.integer = left.integer && right.integer;
        for (size_t i = 0; i < left.numbers.size(); ++i) {
            const double result = Apply(operation, left.numbers[i], right.numbers[i]);
            // Truncating after each operation keeps integer arithmetic: 7 / 2 * 2 is 3 * 2 = 6,
            // while 7 / 2.0 * 2 stays 7.
            left.numbers[i] = left.integer ? std::trunc(result) : result;
        }
        return left;
    }

    /// unary: ("-" | "+") unary | primary
    Constant Unary() {
        // Brackets, casts, lists and signs all recurse through here, so this one counter bounds
        // the stack that an expression can use.
        if (++nesting_ > kMaxNesting) tokens_.Fail("the expression is nested too deeply");
        // Negation is 0 minus the value; the integer zero leaves the value's own flag in force and
        // spreads over a row.
        Constant value = tokens_.Accept("-")   ? Combine('-', {{0}, true}, Unary())
                         : tokens_.Accept("+") ? Unary()
                                               : Primary();
        --nesting_;
        return value;
    }

    /// primary: number | name | "{" list "}" | type "(" list ")" | "(" type ")" unary | "(" binary ")"
    Constant Primary() {
        if (tokens_.Peek().kind == Token::Kind::Number) return Number();
        if (tokens_.Accept("{")) return List("}");
        if (tokens_.Accept("(")) {
            // Two tokens of lookahead tell a cast from a bracketed expression before anything is
            // consumed. The cast takes just the next unary, so (int)2.5 * 2 is 4.
            const std::optional<Type> cast =
                tokens_.Peek(1).text == ")" ? BuiltInType(tokens_.Peek().text) : std::nullopt;
            if (cast && cast->Components() != 0) {
                tokens_.Next();
                tokens_.Next();
                return Convert(Unary(), *cast);
            }
            const Constant value = Binary();
            tokens_.Expect(")");
            return value;
        }
        if (tokens_.Accept("true")) return {{1}, true};
        if (tokens_.Accept("false")) return {{0}, true};

        const std::string_view name = tokens_.Peek().text;
        if (const auto type = BuiltInType(name); type && tokens_.Peek(1).text == "(") {
            tokens_.Next();
            tokens_.Next();
            return Convert(List(")"), *type);
        }
        const std::optional<Constant> value = lookup_(name);
        if (!value) tokens_.Fail("'" + std::string(name) + "' is not a constant that can stand here");
        tokens_.Next();
        return *value;
    }

    /// list: binary ("," binary)* ","?
    Constant List(std::string_view close) {
        Constant list{{}, true};
        do {
            const Constant item = Binary();
            // Items are flattened, so float4(float3(1, 2, 3), 4) yields four numbers.
            list.numbers.insert(list.numbers.end(), item.numbers.begin(), item.numbers.end());
            list.integer = list.integer && item.integer;
            if (list.numbers.size() > kMaxComponents) tokens_.Fail("too many values");
        } while (tokens_.Accept(",") && !tokens_.Is(close));
        tokens_.Expect(close);
        return list;
    }

    Constant Convert(const Constant& value, const Type& type) const {
        return {FitConstant(value, type, tokens_), type.element != Element::Float};
    }

    Constant Number() {
        const std::string_view text = tokens_.Peek().text;
        const char* const end = text.data() + text.size();
        const bool hexadecimal = Str_StartsWith(text, "0x");
        uint32_t bits = 0;
        double number = 0;
        // from_chars takes no 0x prefix, hence the skip. It stops at the first character that
        // doesn't fit, which leaves the suffix; in hexadecimal an f is a digit, so 0x1F is 31.
        const auto parsed =
            hexadecimal ? std::from_chars(text.data() + 2, end, bits, 16) : std::from_chars(text.data(), end, number);
        const std::string_view suffix(parsed.ptr, end - parsed.ptr);
        if (parsed.ec != std::errc() || suffix.find_first_not_of("fFhHlLuU") != std::string_view::npos) {
            tokens_.Fail("'" + std::string(text) + "' is not a number");
        }
        tokens_.Next();
        // Hexadecimal returns before the float test, which would take the digits e and f for float
        // marks.
        if (hexadecimal) return {{double(bits)}, true};
        return {{number}, text.find_first_of(".eEfFhH") == std::string_view::npos};
    }

    Tokens& tokens_;
    const ConstantLookup& lookup_;
    int nesting_ = 0;
};

}  // namespace

Constant ReadConstant(Tokens& tokens, const ConstantLookup& lookup) { return Evaluator(tokens, lookup).Binary(); }

Numbers FitConstant(const Constant& value, const Type& type, const Tokens& tokens) {
    const size_t count = static_cast<size_t>(type.Components());
    // One value fills the whole type, but any other mismatch fails: two values for a float3 are
    // neither padded nor cut.
    Numbers numbers = value.numbers.size() == 1 && count != 0 ? Numbers(count, value.numbers[0]) : value.numbers;
    if (numbers.size() != count)
        tokens.Fail(Str_Format("expected %u values but found %u", unsigned(count), unsigned(numbers.size())));
    if (type.element == Element::Int) {
        for (double& number : numbers) number = std::trunc(number);
    }
    return numbers;
}

uint32_t IntegerBits(double number) {
    constexpr double kWrap = 4294967296.0;
    // fmod comes first because casting a double outside the integer's range is undefined. The
    // signed step lets negatives wrap: -1 becomes 4294967295, and 4294967297 becomes 1.
    return std::isfinite(number) ? static_cast<uint32_t>(static_cast<int64_t>(std::fmod(number, kWrap))) : 0;
}

}  // namespace tesmar::fx
