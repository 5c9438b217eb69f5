// Symbol records: everything that has storage in a compiled program, with its type and its initial value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quill/listing/type.h"

namespace tesmar::quill {

/// An index into `Listing::symbols`.
enum class SymbolId : uint32_t {};

/// A value known at compile time. The back end converts it to the type of the place that it is stored in.
struct Constant {
    enum class Form : uint8_t {
        Integer,
        Real,
        Text,             ///< the bytes of a character array, escapes already decoded, without a final zero
        Address,          ///< the address of `symbol`, a global or static, plus `integer` bytes
        FunctionAddress,  ///< where the code of the function `symbol` starts
    };

    Form form = Form::Integer;
    int32_t integer = 0;
    double real = 0;
    std::string text;
    SymbolId symbol{};

    static Constant Integer(int32_t value) { return {Form::Integer, value, 0, {}, {}}; }
    static Constant Real(double value) { return {Form::Real, 0, value, {}, {}}; }
    static Constant Text(std::string bytes) { return {Form::Text, 0, 0, std::move(bytes), {}}; }
    static Constant AddressOf(SymbolId symbol, int32_t offset = 0) { return {Form::Address, offset, 0, {}, symbol}; }
    static Constant AddressOfFunction(SymbolId symbol) { return {Form::FunctionAddress, 0, 0, {}, symbol}; }

    friend bool operator==(const Constant&, const Constant&) = default;
};

/// Reads a decimal, hexadecimal or floating number, with an optional sign, or the "inf" and "nan" that a listing writes
/// for constants that folding has made so. Integers wrap at 32 bits; a floating number keeps double precision until the
/// place that it is stored in narrows it. Nothing if the text is no number.
std::optional<Constant> ParseNumberText(std::string_view text);

/// The bytes that the inside of a string literal stands for. Quill has no numeric escapes, and "\s" is a semicolon.
std::string DecodeEscapes(std::string_view literal);

/// One item of an initial value: a scalar or a character string has one, an array one for each leading element, a
/// structure one for each member that it names.
struct Initializer {
    Constant value;
    std::string member = {};
};

enum class Convention : uint8_t { Cdecl, Stdcall };

struct Signature {
    Convention convention = Convention::Cdecl;
    Type result;
    std::vector<Type> parameters;
    bool variadic = false;  ///< "..." follows the parameters

    friend bool operator==(const Signature&, const Signature&) = default;
};

enum class Storage : uint8_t {
    Global,     ///< in the data area, in name order
    Static,     ///< in the data area, after the globals
    Parameter,  ///< in the frame; listed in `Function::parameters`
    Local,      ///< in the frame of the function whose instructions name it
};

enum class Role : uint8_t {
    Variable,
    Temporary,
    Constant,  ///< never written, so its value may be compiled into the code
};

/// A function is a `Long` global with a signature: a slot that holds its address. Without a body it is an import, but
/// for a function pointer, which is the program's own variable and starts out null.
struct Symbol {
    std::string name = {};  ///< the source name of a global; anything else begins with "@". Temporaries may have none.
    Type type;
    Storage storage = Storage::Global;
    Role role = Role::Variable;
    uint32_t count = 0;                       ///< the elements of an array
    std::vector<Initializer> initial = {};    ///< empty: zero in the data area, undefined in a frame
    std::optional<Signature> signature = {};  ///< of whatever can be called

    bool InData() const { return storage == Storage::Global || storage == Storage::Static; }
    bool IsFunction() const { return signature && type == Kind::Long; }
    bool IsImport() const { return IsFunction() && initial.empty(); }
};

struct Member {
    std::string name;
    Type type;
    uint32_t count = 0;                       ///< the elements of an array
    std::optional<Signature> signature = {};  ///< of a function pointer
    uint32_t offset = 0;                      ///< set by `Listing::AddMember`
};

/// Structures are packed: no gap between members, none at the end.
struct Structure {
    std::string name;  ///< what the engine is told: the tag, else the typedef name
    std::vector<Member> members = {};
    uint32_t size = 0;

    /// The member of that name (the last, if there are several), or null.
    const Member* Find(std::string_view member) const;
};

}  // namespace tesmar::quill
