// Type names and structures. Both are global wherever they are declared. Structures are laid out member by member as
// they are read, so sizes and offsets are plain numbers by the time an expression asks for them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quill/front/diagnostics.h"
#include "quill/front/host.h"
#include "quill/front/symbols/symbol_table.h"
#include "quill/listing/listing.h"

namespace tesmar::quill {

/// A member with its place in the structure, and the dimensions that the listing folds into one count.
struct MemberInfo {
    Member member;
    Dimensions dimensions;
};

class TypeTable {
public:
    TypeTable(Listing& listing, FrontEndHost& host, Diagnostics& diagnostics)
        : listing_(listing), host_(host), diagnostics_(diagnostics) {}

    void DeclareTypedef(std::string_view name, Type type);
    bool IsTypedefName(std::string_view name) const { return typedefs_.contains(name); }
    /// The type that a name stands for, which must be a typedef name.
    Type ResolveTypedef(std::string_view name) const { return typedefs_.at(name); }

    /// Begins a structure; `tag` may be empty. Its members can point to it, and can define further structures.
    void DeclareStruct(std::string_view tag, bool is_interface);
    /// Appends a member to the structure being defined; with dimensions, it is an array of `type`.
    void AddMember(std::string_view name, Type type, Dimensions dimensions);
    /// Appends a function pointer to the structure being defined.
    void AddFunctionMember(std::string_view name, Signature signature);
    /// Ends the structure being defined and returns its type.
    Type EndStruct();
    /// The structure with this tag. Fails if there is none: Quill has no forward declarations.
    Type FindStructTag(std::string_view tag) const;

    /// A member of a structure type; null if there is none or the type is no structure.
    const MemberInfo* FindMember(Type type, std::string_view name) const;
    /// Whether the type was declared with `interface`.
    bool IsInterface(Type type) const { return type.IsStruct() && structures_[type.structure()].is_interface; }
    /// What the source calls a structure: the name under which the engine knows it, else its first typedef name in
    /// alphabetical order, else its tag. Empty for any other type.
    std::string FindTypeName(Type type) const;
    /// Whether the type is an engine object whose definition the engine reads from text.
    bool IsDefinedByText(Type type) const;
    /// The message for a member that a type does not have.
    std::string NotAMember(Type type, std::string_view name) const;

    /// One more pointer level.
    Type PointerTo(Type type) const;
    /// The elements of an array of `element`. Fails if the array `name` would be too large.
    uint32_t ElementCount(std::string_view name, Type element, std::span<const uint32_t> dimensions) const;

private:
    struct StructInfo {
        std::string_view tag;
        bool is_interface = false;
        bool complete = false;
        std::vector<std::string_view> typedef_names = {};
        std::unordered_map<std::string_view, MemberInfo> members = {};
    };

    void Append(std::string_view name, Member member, Dimensions dimensions);

    Listing& listing_;
    FrontEndHost& host_;
    Diagnostics& diagnostics_;
    std::unordered_map<std::string_view, Type> typedefs_;
    std::unordered_map<std::string_view, Type> tags_;
    std::deque<StructInfo> structures_;  ///< parallel to the listing's
    std::vector<uint32_t> open_;         ///< the structures being defined, the innermost last
};

}  // namespace tesmar::quill
