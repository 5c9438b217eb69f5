// Keeps what the front end knows about structures beside the layout that the listing holds.
#include "quill/front/symbols/type_table.h"

#include <algorithm>

#include "quill/front/text.h"

namespace tesmar::quill {

void TypeTable::DeclareTypedef(std::string_view name, Type type) {
    typedefs_[name] = type;
    if (!type.IsStruct()) return;
    structures_[type.structure()].typedef_names.push_back(name);
    std::string& exported_name = listing_.structures[type.structure()].name;
    if (exported_name.empty()) exported_name = name;
}

void TypeTable::DeclareStruct(std::string_view tag, bool is_interface) {
    open_.push_back(static_cast<uint32_t>(structures_.size()));
    structures_.push_back({tag, is_interface});
    listing_.structures.push_back({std::string(tag)});
    if (!tag.empty()) tags_[tag] = Type::Struct(open_.back());
}

void TypeTable::AddMember(std::string_view name, Type type, Dimensions dimensions) {
    if (type.IsStruct() && !structures_[type.structure()].complete) {
        diagnostics_.Fail(Quoted(name) + " : Structure contains itself");
    }
    Member member{std::string(name), type};
    if (!dimensions.empty()) {
        member.type = type.Array();
        member.count = ElementCount(name, type, dimensions);
    }
    Append(name, std::move(member), std::move(dimensions));
}

void TypeTable::AddFunctionMember(std::string_view name, Signature signature) {
    Append(name, {.name = std::string(name), .type = Kind::Long, .signature = std::move(signature)}, {});
}

void TypeTable::Append(std::string_view name, Member member, Dimensions dimensions) {
    const uint32_t owner = open_.back();
    if (!listing_.AddMember(owner, std::move(member))) diagnostics_.Fail(Quoted(name) + " : Structure too large");
    structures_[owner].members[name] = {listing_.structures[owner].members.back(), std::move(dimensions)};
}

Type TypeTable::EndStruct() {
    const uint32_t number = open_.back();
    open_.pop_back();
    structures_[number].complete = true;
    return Type::Struct(number);
}

Type TypeTable::FindStructTag(std::string_view tag) const {
    const auto found = tags_.find(tag);
    if (found == tags_.end()) diagnostics_.Fail(std::string(tag) + " (Struct) undeclared identifier.\n");
    return found->second;
}

const MemberInfo* TypeTable::FindMember(Type type, std::string_view name) const {
    if (!type.IsStruct()) return nullptr;
    const auto& members = structures_[type.structure()].members;
    const auto found = members.find(name);
    return found == members.end() ? nullptr : &found->second;
}

std::string TypeTable::FindTypeName(Type type) const {
    if (!type.IsStruct()) return {};
    const StructInfo& structure = structures_[type.structure()];
    std::vector<std::string_view> names = structure.typedef_names;
    std::sort(names.begin(), names.end());
    names.push_back(structure.tag);

    const auto registered = std::find_if(names.begin(), names.end(), [&](std::string_view name) {
        return host_.ObjectType(name) != FrontEndHost::ObjectKind::kNone;
    });
    return std::string(registered != names.end() ? *registered : names.front());
}

bool TypeTable::IsDefinedByText(Type type) const {
    return type.IsStruct() && host_.ObjectType(FindTypeName(type)) == FrontEndHost::ObjectKind::kText;
}

std::string TypeTable::NotAMember(Type type, std::string_view name) const {
    return Quoted(name) + " : is not a member of " + Quoted(FindTypeName(type));
}

Type TypeTable::PointerTo(Type type) const {
    const Type pointer = type.Pointer();
    // Leave room for the level that an extern, a member access or an address adds.
    if (!pointer.Pointer().IsPointer()) diagnostics_.Fail("Too many pointer levels");
    return pointer;
}

uint32_t TypeTable::ElementCount(std::string_view name, Type element, std::span<const uint32_t> dimensions) const {
    const uint64_t most = kMaxObjectSize / std::max<uint64_t>(listing_.SizeOf(element), 1);
    uint64_t count = 1;
    for (const uint32_t dimension : dimensions) {
        count *= dimension;
        if (count > most) diagnostics_.Fail(Quoted(name) + " : Array too large");
    }
    return static_cast<uint32_t>(count);
}

}  // namespace tesmar::quill
