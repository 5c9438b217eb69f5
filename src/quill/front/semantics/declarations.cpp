// An object definition makes a static structure, points the variable at it, and leaves a note in the listing from which
// the engine makes the real object when the module is loaded.
#include "quill/front/semantics/declarations.h"

#include <algorithm>

#include "quill/front/text.h"

namespace tesmar::quill {
namespace {

bool IsNumber(const Constant& value) {
    return value.form == Constant::Form::Integer || value.form == Constant::Form::Real;
}

bool PointsToStruct(Type type) { return type.IsPointer() && type.Element().IsStruct(); }

/// A string literal as the engine reads it: on one line, and without "\s", which only the compiler knows.
std::string EngineSpelling(std::string_view literal) {
    std::string text;
    for (size_t i = 0; i < literal.size(); ++i) {
        const std::string_view piece = literal.substr(i, literal[i] == '\\' ? 2 : 1);
        text += piece == "\\s" ? ";" : piece == "\n" ? "\\n" : piece == "\r" ? "\\r" : piece;
        i += piece.size() - 1;
    }
    return text;
}

}  // namespace

void Declarations::Declare(Type type, std::string_view name, Dimensions dimensions) {
    Symbol record{.type = type};
    if (!dimensions.empty()) {
        record.type = type.Array();
        record.count = types_.ElementCount(name, type, dimensions);
    }
    symbols_.Declare(name, std::move(record), storage_, std::move(dimensions));
}

void Declarations::DeclareInitialised(Type type, std::string_view name, const Expr& value) {
    Symbol record{.type = type};
    if (symbols_.in_function() && storage_ == StorageClass::Automatic) {
        operators_.Assign(Op::Equ, {symbols_.Declare(name, record, storage_).symbol, type}, value);
        return;
    }
    // What an extern is initialised with goes into its pointer.
    const Type stored = storage_ == StorageClass::Extern ? type.Pointer() : type;
    if (std::optional<Constant> initial = InitialValue(stored, name, value)) record.initial = {{*initial}};
    symbols_.Declare(name, std::move(record), storage_);
}

std::optional<Constant> Declarations::InitialValue(Type type, std::string_view name, const Expr& value) {
    if (!value.known) {
        diagnostics_.Error(Quoted(name) + " : Initialiser is not a constant");
    } else if (IsNumber(*value.known) ? IsScalar(type) : HoldsAddress(type)) {
        return value.known;
    } else {
        diagnostics_.Error(Quoted(name) + " : Initialiser has the wrong type");
    }
    return std::nullopt;
}

void Declarations::DeclareArray(Type element, std::string_view name, std::optional<uint32_t> length,
                                std::vector<Constant> values) {
    Dimensions dimensions = {length.value_or(static_cast<uint32_t>(values.size()))};
    Symbol record{.type = element.Array(), .count = types_.ElementCount(name, element, dimensions)};

    const auto is_zero = [](const Constant& value) { return value == Constant::Integer(0); };
    if (values.size() > record.count) {
        diagnostics_.Error(Quoted(name) + " : Too many initialisers");
    } else if (IsScalar(element) && storage_ != StorageClass::Extern) {
        for (Constant& value : values) record.initial.push_back({std::move(value)});
    } else if (!std::all_of(values.begin(), values.end(), is_zero)) {
        diagnostics_.Error(Quoted(name) + " : Initialiser has the wrong type");
    }
    symbols_.Declare(name, std::move(record), StaticStorage(), std::move(dimensions));
}

void Declarations::DeclareFirst(Type type, std::string_view name, const Expr& value) {
    if (!InitStructPointer(type, name, value)) DeclareInitialised(type, name, value);
}

/// Defines `STRING* name = "text"` and its like. False, with nothing done, for any other declaration.
bool Declarations::InitStructPointer(Type type, std::string_view name, const Expr& value) {
    if (!PointsToStruct(type) || !value.IsStringLiteral()) return false;
    AddObject(type, name, {}, EngineSpelling(value.spelling), diagnostics_.position());
    return true;
}

ObjectBlock Declarations::ObjectInitialiser(Type type, std::string_view name) {
    if (!PointsToStruct(type)) diagnostics_.Fail(Quoted(name) + " : Pointer expected");
    const bool captured = types_.IsDefinedByText(type.Element());
    const SourcePosition start = diagnostics_.position();
    if (captured) AddObject(type, name, {}, "{" + scanner_.CaptureBlock() + "}", start);
    return {type, name, captured, start};
}

void Declarations::SetMember(ObjectBlock& block, std::string_view name, const Expr& value) {
    const MemberInfo* info = types_.FindMember(block.type.Element(), name);
    if (!info) diagnostics_.Fail(types_.NotAMember(block.type.Element(), name));
    const Member& member = info->member;

    std::optional<Constant> initial;
    if (member.type == value.type && value.IsStringLiteral()) {
        initial = listing_[value.symbol].initial.front().value;
        if (initial->text.size() > member.count) diagnostics_.Error(Quoted(name) + " : Too many initialisers");
    } else {
        initial = InitialValue(member.type, name, value);
    }
    block.members.push_back({initial.value_or(Constant()), member.name});
}

void Declarations::DefineObject(ObjectBlock block) {
    if (block.captured) return;
    if (block.members.empty()) diagnostics_.Fail("syntax error");
    AddObject(block.type, block.name, std::move(block.members), "", block.start);
}

void Declarations::AddObject(Type type, std::string_view name, std::vector<Initializer> members, std::string source,
                             SourcePosition start) {
    if (storage_ == StorageClass::Extern) diagnostics_.Fail(Quoted(name) + " : An extern can not define an object");

    const SymbolId storage =
        symbols_.DeclareGenerated("const", {.type = type.Element(), .initial = std::move(members)});
    const Binding pointer =
        symbols_.Declare(name, {.type = type, .initial = {{Constant::AddressOf(storage)}}}, StorageClass::Static);
    listing_.objects.push_back(
        {pointer.symbol, types_.FindTypeName(type.Element()), std::move(source), listing_.files.Locate(start)});
    object_storage_.push_back(storage);
}

void Declarations::DropReplacedObjects() {
    std::vector<ObjectDefinition> kept;
    for (size_t i = 0; i < listing_.objects.size(); ++i) {
        const std::vector<Initializer>& initial = listing_[listing_.objects[i].pointer].initial;
        if (!initial.empty() && initial.front().value == Constant::AddressOf(object_storage_[i])) {
            kept.push_back(std::move(listing_.objects[i]));
        }
    }
    listing_.objects = std::move(kept);
}

}  // namespace tesmar::quill
