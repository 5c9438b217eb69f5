// Turns an expression tree into x86 code. Every value ends in eax; the left operand of a binary operator waits on the
// stack while the right one is computed. Only eax, ecx and edx are used, so the code needs no frame.
#include "script/compiler/expression.h"
#include "script/compiler/x86_emitter.h"
#include "script/run/calls.h"
#include "script/run/runtime_routines.h"

namespace tesmar {
namespace {

using namespace x86;

template <typename Function>
int32_t EntryOf(Function* function) {
    return Script_Value(reinterpret_cast<const void*>(function));
}

int32_t ScriptCallRoutine(size_t argument_count) {
    const int32_t routines[] = {EntryOf(Script_Run), EntryOf(Script_Call1), EntryOf(Script_Call2),
                                EntryOf(Script_Call3), EntryOf(Script_Call4)};
    return routines[argument_count];
}

class Generator {
public:
    explicit Generator(std::vector<uint8_t>& code) : x_(code) {}

    void Function(const Expr& root) {
        Value(root);
        x_.Ret();
    }

private:
    void Value(const Expr& expr) {
        switch (expr.op) {
            case ExprOp::kConstant:
            case ExprOp::kVariable: return Leaf(expr, eax);
            case ExprOp::kField:
            case ExprOp::kElement:
            case ExprOp::kArgumentElement:
            case ExprOp::kTextString: Address(expr, Access::kRead); return x_.Load(eax, eax);
            case ExprOp::kFlag:
                Value(*expr.left);
                x_.OpImmediate(Alu::kAnd, eax, expr.value);
                return Truth(Condition::kNotEqual);
            case ExprOp::kNegate:
            case ExprOp::kComplement:
                Value(*expr.left);
                return x_.Op(expr.op == ExprOp::kNegate ? Unary::kNeg : Unary::kNot, eax);
            case ExprOp::kNot:
                Value(*expr.left);
                x_.Test(eax);
                return Truth(Condition::kEqual);
            case ExprOp::kModulo: PushArguments({expr.left, expr.right}); return Call(EntryOf(Runtime_Modulo), 2);
            case ExprOp::kAssign: return Assign(*expr.left, *expr.right);
            case ExprOp::kAddressOf: return Address(*expr.left, Access::kPassed);
            case ExprOp::kEngineCall: PushArguments(expr.arguments); return Call(expr.value, expr.arguments.size());
            case ExprOp::kScriptCall:
                PushArguments(expr.arguments);
                Push(*expr.left);
                return Call(ScriptCallRoutine(expr.arguments.size()), expr.arguments.size() + 1);
            default: Operands(*expr.left, *expr.right); return Combine(expr.op);
        }
    }

    static bool IsLeaf(const Expr& expr) { return expr.op == ExprOp::kConstant || expr.op == ExprOp::kVariable; }

    void Leaf(const Expr& leaf, Register to) {
        if (leaf.op == ExprOp::kConstant) return x_.MovImmediate(to, leaf.value);
        x_.LoadAbsolute(to, leaf.value);
    }

    /// What is done at a place. The address of one that is passed may be written, a vector's worth of it.
    enum class Access { kRead, kWrite, kPassed };

    static int32_t BytesOf(Access access) { return access == Access::kPassed ? 3 * sizeof(var) : sizeof(var); }

    void Address(const Expr& place, Access access) {
        switch (place.op) {
            case ExprOp::kField:
                x_.LoadAbsolute(eax, place.value);
                x_.Test(eax);
                x_.Unless(Condition::kNotEqual, [&] {
                    Call(EntryOf(Runtime_EmptyPointer), 0);
                    x_.OpImmediate(Alu::kSub, eax, place.extra);
                });
                if (place.extra + BytesOf(access) > kParticleRecordBytes) AvoidBeyondParticle(place.extra, access);
                return x_.OpImmediate(Alu::kAdd, eax, place.extra);
            case ExprOp::kElement:
                Index(*place.left);
                x_.OpImmediate(Alu::kCmp, eax, place.extra);
                x_.Unless(Condition::kBelow, [&] { Call(EntryOf(Runtime_BadIndex), 0); });
                x_.Op(Shift::kShl, eax, kElementSizeLog2);
                return x_.OpImmediate(Alu::kAdd, eax, place.value);
            case ExprOp::kArgumentElement:
                Index(*place.left);
                x_.Op(Shift::kShl, eax, kElementSizeLog2);
                x_.LoadAbsolute(ecx, place.value);
                return x_.Op(Alu::kAdd, eax, ecx);
            case ExprOp::kTextString:
                Push(*place.left);
                x_.PushImmediate(place.value);
                return Call(EntryOf(Runtime_TextString), 2);
            default: return x_.MovImmediate(eax, place.value);
        }
    }

    /// A particle function has its particle in `my`, and a field that lies beyond it belongs to the next record: for a
    /// pointer into the particle pool such a field is zeroed words, and writing it is refused. Fields that a particle
    /// has, which are the ones its functions use, cost no test.
    void AvoidBeyondParticle(int32_t offset, Access access) {
        const ParticleRecords& records = Runtime_ParticleRecords();
        x_.LoadAbsolute(ecx, Script_Value(&records.begin));
        x_.Op(Alu::kCmp, eax, ecx);
        x_.Unless(Condition::kBelow, [&] {
            x_.LoadAbsolute(ecx, Script_Value(&records.end));
            x_.Op(Alu::kCmp, eax, ecx);
            x_.Unless(Condition::kAboveOrEqual, [&] {
                Call(EntryOf(access == Access::kRead ? Runtime_ParticleRead : Runtime_ParticleWrite), 0);
                x_.OpImmediate(Alu::kSub, eax, offset);
            });
        });
    }

    /// The integer part; without sign, so that a negative index is a large one.
    void Index(const Expr& index) {
        Value(index);
        x_.Op(Shift::kShr, eax, kVarFractionBits);
    }

    /// Leaves the left operand in eax and the right one in ecx.
    void Operands(const Expr& left, const Expr& right) {
        Value(left);
        if (IsLeaf(right)) return Leaf(right, ecx);
        x_.Push(eax);
        Value(right);
        x_.Mov(ecx, eax);
        x_.Pop(eax);
    }

    void Combine(ExprOp op) {
        switch (op) {
            case ExprOp::kAdd: return x_.Op(Alu::kAdd, eax, ecx);
            case ExprOp::kSubtract: return x_.Op(Alu::kSub, eax, ecx);
            case ExprOp::kBitAnd: return x_.Op(Alu::kAnd, eax, ecx);
            case ExprOp::kBitOr: return x_.Op(Alu::kOr, eax, ecx);
            case ExprOp::kBitXor: return x_.Op(Alu::kXor, eax, ecx);
            case ExprOp::kMultiply: return Multiply();
            case ExprOp::kDivide: return Divide();
            case ExprOp::kShiftLeft: return ShiftBy(Shift::kShl);
            case ExprOp::kShiftRight: return ShiftBy(Shift::kSar);
            case ExprOp::kLess: return Compare(Condition::kLess);
            case ExprOp::kGreater: return Compare(Condition::kGreater);
            case ExprOp::kLessOrEqual: return Compare(Condition::kLessOrEqual);
            case ExprOp::kGreaterOrEqual: return Compare(Condition::kGreaterOrEqual);
            case ExprOp::kEqual: return Compare(Condition::kEqual);
            case ExprOp::kNotEqual: return Compare(Condition::kNotEqual);
            case ExprOp::kOr: x_.Op(Alu::kOr, eax, ecx); return Truth(Condition::kNotEqual);
            default:  // kAnd
                x_.Test(eax);
                x_.Unless(Condition::kEqual, [&] { x_.Test(ecx); });
                return Truth(Condition::kNotEqual);
        }
    }

    /// Truncates toward zero while the product is above -4096, and downward below that. Scripts rely on these exact
    /// results, which are not those of Var_Mul.
    void Multiply() {
        x_.Op(Unary::kImul, ecx);
        x_.OpImmediate(Alu::kCmp, edx, -1);
        x_.Unless(Condition::kNotEqual, [&] {
            x_.OpImmediate(Alu::kAdd, eax, kVarFractionMask);
            x_.OpImmediate(Alu::kAdc, edx, 0);
        });
        x_.Shrd(eax, edx, kVarFractionBits);
    }

    /// The left operand is computed first, as for the other operators; the quotient itself is Var_Div's.
    void Divide() {
        x_.Push(ecx);
        x_.Push(eax);
        Call(EntryOf(Runtime_Divide), 2);
    }

    void ShiftBy(Shift shift) {
        x_.Op(Shift::kSar, ecx, kVarFractionBits);
        x_.OpByCl(shift, eax);
    }

    void Compare(Condition condition) {
        x_.Op(Alu::kCmp, eax, ecx);
        Truth(condition);
    }

    /// 1.0 if the processor's flags meet the condition, else 0.
    void Truth(Condition condition) {
        x_.Set(condition, eax);
        x_.Op(Shift::kShl, eax, kVarFractionBits);
    }

    void Assign(const Expr& target, const Expr& value) {
        const bool is_flag = target.op == ExprOp::kFlag;
        const Expr& place = is_flag ? *target.left : target;
        Value(value);
        if (place.op == ExprOp::kVariable) {
            x_.MovImmediate(ecx, place.value);
        } else {
            x_.Push(eax);
            Address(place, Access::kWrite);
            x_.Mov(ecx, eax);
            x_.Pop(eax);
        }
        if (!is_flag) return x_.Store(ecx, eax);
        x_.OpMemory(Alu::kAnd, ecx, ~target.value);
        x_.Test(eax);
        x_.Unless(Condition::kEqual, [&] { x_.OpMemory(Alu::kOr, ecx, target.value); });
        x_.Load(eax, ecx);
    }

    void Push(const Expr& expr) {
        if (expr.op == ExprOp::kConstant) return x_.PushImmediate(expr.value);
        Value(expr);
        x_.Push(eax);
    }

    /// From the last to the first, which is also the order of their side effects.
    void PushArguments(const std::vector<const Expr*>& arguments) {
        for (size_t i = arguments.size(); i-- > 0;) Push(*arguments[i]);
    }

    void Call(int32_t entry, size_t pushed_words) {
        x_.MovImmediate(eax, entry);
        x_.Call(eax);
        if (pushed_words > 0) x_.OpImmediate(Alu::kAdd, esp, static_cast<int32_t>(pushed_words * sizeof(var)));
    }

    static constexpr uint8_t kElementSizeLog2 = 2;

    Emitter x_;
};

}  // namespace

void WdlExpr_Generate(const Expression& expression, std::vector<uint8_t>& code) {
    Generator(code).Function(*expression.root);
}

}  // namespace tesmar
