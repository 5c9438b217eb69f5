// Sizes of types and the layout of structures, which both ends must agree on.
#include "quill/listing/listing.h"

namespace tesmar::quill {

uint64_t Listing::SizeOf(Type type, uint32_t count) const {
    switch (type.kind()) {
        case Kind::None:
        case Kind::Void: return 0;
        case Kind::Char: return 1;
        case Kind::Short: return 2;
        case Kind::Long:
        case Kind::Fixed:
        case Kind::Float:
        case Kind::Pointer: return 4;
        case Kind::Double: return 8;
        case Kind::Struct: return type.structure() < structures.size() ? structures[type.structure()].size : 0;
        case Kind::Array: return count * SizeOf(type.Element());
    }
    return 0;
}

bool Listing::AddMember(uint32_t structure, Member member) {
    Structure& owner = structures[structure];
    const uint64_t end = owner.size + SizeOf(member.type, member.count);
    if (end > kMaxObjectSize) return false;
    member.offset = owner.size;
    owner.members.push_back(std::move(member));
    owner.size = static_cast<uint32_t>(end);
    return true;
}

}  // namespace tesmar::quill
