// The type of a Quill value: a base type, a number of pointer levels, and at most one array level on the outside.
// The language has no pointers to arrays, and several dimensions are folded into one, so this covers every type.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesmar::quill {

/// The outer word of a type. The arithmetic kinds stand in promotion order.
enum class Kind : uint8_t { None, Void, Char, Short, Long, Fixed, Float, Double, Struct, Pointer, Array };

class Type {
public:
    /// No type: what an empty operand or an undeclared name has.
    constexpr Type() = default;
    /// `Void` or an arithmetic type.
    constexpr Type(Kind base) : base_(base) {}

    /// The structure with this index in `Listing::structures`.
    static constexpr Type Struct(uint32_t number) {
        Type type(Kind::Struct);
        type.structure_ = number;
        return type;
    }

    constexpr Type Pointer() const {
        Type type = *this;
        type.array_ = false;
        ++type.pointer_levels_;
        return type;
    }

    constexpr Type Array() const {
        Type type = *this;
        type.array_ = true;
        return type;
    }

    /// What an array holds or a pointer points to; no type for anything else.
    constexpr Type Element() const {
        Type type = *this;
        if (array_) {
            type.array_ = false;
        } else if (pointer_levels_ > 0) {
            --type.pointer_levels_;
        } else {
            type = Type();
        }
        return type;
    }

    /// The type with every pointer and array level removed.
    constexpr Type Base() const { return base_ == Kind::Struct ? Struct(structure_) : Type(base_); }

    /// The same pointer and array levels over `Void` or an arithmetic type.
    constexpr Type WithBase(Kind base) const {
        Type type = *this;
        type.base_ = base;
        type.structure_ = 0;
        return type;
    }

    constexpr Kind kind() const { return array_ ? Kind::Array : pointer_levels_ > 0 ? Kind::Pointer : base_; }
    /// The number of the structure at the base of this type.
    constexpr uint32_t structure() const { return structure_; }

    constexpr bool IsNone() const { return kind() == Kind::None; }
    constexpr bool IsPointer() const { return kind() == Kind::Pointer; }
    constexpr bool IsArray() const { return kind() == Kind::Array; }
    constexpr bool IsStruct() const { return kind() == Kind::Struct; }
    constexpr bool IsArithmetic() const { return kind() >= Kind::Char && kind() <= Kind::Double; }
    constexpr bool IsFloating() const { return kind() == Kind::Float || kind() == Kind::Double; }

    /// The type text, such as "POINTER(STRUCT@2)"; empty for no type.
    std::string Text() const;
    /// The type text up to its first bracket: "POINTER", "LONG", "STRUCT@2".
    std::string OuterWord() const;
    /// The inverse of `Text`.
    static std::optional<Type> Parse(std::string_view text);

    friend constexpr auto operator<=>(const Type&, const Type&) = default;

private:
    Kind base_ = Kind::None;
    bool array_ = false;
    uint16_t pointer_levels_ = 0;
    uint32_t structure_ = 0;
};

}  // namespace tesmar::quill
