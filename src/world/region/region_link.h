// The link by which an entity, a terrain chunk or a level mesh hangs in a node of the region tree.
#pragma once

#include <cstdint>

namespace tesmar {

/// What a link is embedded in: an ENTITY, or the ModelRecord of a chunk or of a level mesh.
enum class LinkKind : uint32_t { kNone, kEntity, kChunk, kLevelMesh };

/// One member of a circular list. All zeros while it is in none.
struct RegionLink {
    RegionLink* next;
    RegionLink* previous;
    LinkKind kind;
};

}  // namespace tesmar
