/*
 * Builds the triangles of a shadow volume from a mesh and a light in the mesh's space. Faces
 * turned away from the light toggle their edges in a list: an edge met twice drops out, so what
 * remains is the outline. Only after all faces are through can each remaining edge become a side
 * quad reaching away from the light. The edge list pairs a dense array with a hash table of
 * positions into it, and both must change together.
 */
#include "render/shadow/volume_builder.h"

#include <cstring>

namespace tesmar {
namespace {

constexpr uint32_t kSlotBits = 15;  // twice the most edges, so that probes stay short
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

// The lists stop a whole face or a whole quad short of their end.
constexpr size_t kCapLimit = kShadowListVertices - 3;
constexpr size_t kSideLimit = kShadowListVertices - 6;

// Neighbouring faces walk a shared edge in opposite directions, so the key ignores direction: 3-7
// and 7-3 both give 0x00070003.
uint32_t EdgeKey(uint16_t a, uint16_t b) { return a < b ? a | uint32_t{b} << 16 : b | uint32_t{a} << 16; }

}  // namespace

ShadowEdgeList::ShadowEdgeList() : slots_(size_t{1} << kSlotBits, Slot{0, 0, 0}) { edges_.reserve(kShadowEdges); }

void ShadowEdgeList::Clear() {
    edges_.clear();
    // A new generation empties all slots without touching them. 0 marks an erased slot, so after a
    // wrap the table is wiped and counting restarts at 1.
    if (++generation_ == 0) {
        std::fill(slots_.begin(), slots_.end(), Slot{0, 0, 0});
        generation_ = 1;
    }
}

uint32_t ShadowEdgeList::Home(uint32_t key) const { return (key * 2654435761u) >> (32 - kSlotBits); }

bool ShadowEdgeList::Toggle(uint16_t a, uint16_t b) {
    const uint32_t key = EdgeKey(a, b);
    uint32_t index = Home(key);
    while (!Empty(slots_[index]) && slots_[index].key != key) index = (index + 1) & kSlotMask;

    if (Empty(slots_[index])) {
        if (edges_.size() >= kShadowEdges) return false;
        slots_[index] = {key, generation_, static_cast<uint16_t>(edges_.size())};
        edges_.push_back({a, b});
        return true;
    }

    // Swap-remove, and tell the index where the moved edge went.
    const uint16_t position = slots_[index].position;
    EraseSlot(index);
    const ShadowEdge last = edges_.back();
    edges_.pop_back();
    // The removed edge was the last one, so nothing moved. Its slot is already gone, and the
    // search below would never find it.
    if (position == edges_.size()) return true;
    edges_[position] = last;
    // Looked up afresh, because EraseSlot may have shifted this edge's slot too.
    uint32_t moved = Home(EdgeKey(last.a, last.b));
    while (slots_[moved].key != EdgeKey(last.a, last.b) || Empty(slots_[moved])) moved = (moved + 1) & kSlotMask;
    slots_[moved].position = position;
    return true;
}

// Empties a slot and pulls back the entries of its probe run that would otherwise no longer be found.
void ShadowEdgeList::EraseSlot(uint32_t hole) {
    slots_[hole].generation = 0;
    for (uint32_t next = (hole + 1) & kSlotMask; !Empty(slots_[next]); next = (next + 1) & kSlotMask) {
        const uint32_t home = Home(slots_[next].key);
        // The entry may stay where it is if its home lies cyclically in (hole, next].
        const bool stays = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
        // With the hole at 5 and an entry at 7, home 6 stays, while home 4 moves to 5 and leaves 7
        // as the new hole.
        if (stays) continue;
        slots_[hole] = slots_[next];
        slots_[next].generation = 0;
        hole = next;
    }
}

Vec3 StridedPositions::operator[](size_t index) const {
    Vec3 position;
    std::memcpy(&position, first + index * stride, sizeof position);
    return position;
}

ShadowVolume::ShadowVolume() {
    sides.reserve(kShadowListVertices);
    near_cap.reserve(kShadowListVertices);
    far_cap.reserve(kShadowListVertices);
}

void ShadowVolume_Build(ShadowVolume& volume, StridedPositions vertices, std::span<const ShadowFace> faces, Vec3 light,
                        bool depth_fail) {
    volume.sides.clear();
    volume.near_cap.clear();
    volume.far_cap.clear();
    volume.edges.Clear();
    volume.depth_fail = depth_fail;
    volume.truncated = false;

    float distance = Vec_Length(light);
    if (distance < 1) {  // a light at the origin has no direction: put it above
        light.z = 1;
        distance = 1;
    }
    // Depth-fail extrudes in parallel at any distance, so the far ends of the sides meet the
    // corners of the far cap exactly.
    const bool point = !depth_fail && distance < kShadowPointRange;
    const Vec3 extrusion = light * (kShadowExtrusion / distance);

    for (const ShadowFace& face : faces) {
        if (face[0] >= vertices.count || face[1] >= vertices.count || face[2] >= vertices.count) continue;
        const Vec3 p0 = vertices[face[0]], p1 = vertices[face[1]], p2 = vertices[face[2]];
        // This order gives the reverse of the usual cross product: (0,0,0), (1,0,0), (0,1,0)
        // yields (0,0,-1), and a light at z = 10 gives a negative `facing`, a lit face.
        const Vec3 normal = Vec_Cross(p2 - p1, p1 - p0);
        const float facing = Vec_Dot(point ? light - p1 : light, normal);
        if (facing >= 0) {  // turned away from the light
            bool fits = volume.edges.Toggle(face[0], face[1]);
            // `&=` runs every toggle even after one has failed, which `&&` would not.
            fits &= volume.edges.Toggle(face[1], face[2]);
            fits &= volume.edges.Toggle(face[2], face[0]);
            volume.truncated |= !fits;
            if (depth_fail) {
                volume.far_cap.insert(volume.far_cap.end(), {p0 - extrusion, p1 - extrusion, p2 - extrusion});
                if (volume.far_cap.size() >= kCapLimit) break;
            }
        } else if (depth_fail) {
            volume.near_cap.insert(volume.near_cap.end(), {p0, p1, p2});
            if (volume.near_cap.size() >= kCapLimit) break;
        }
    }

    const float pull = kShadowExtrusion / distance;
    for (const ShadowEdge& edge : volume.edges.Edges()) {
        if (volume.sides.size() >= kSideLimit) {
            volume.truncated = true;
            break;
        }
        const Vec3 a = vertices[edge.a], b = vertices[edge.b];
        // With a pull of 2, a light at height 10 and a corner at 4, the far corner lands at 4 - 6
        // * 2 = -8.
        const Vec3 a_far = point ? a - (light - a) * pull : a - extrusion;
        const Vec3 b_far = point ? b - (light - b) * pull : b - extrusion;
        // The quad keeps the edge's direction from its face, so that the winding, which the
        // culling in ShadowVolume_Draw relies on, faces outward.
        volume.sides.insert(volume.sides.end(), {a, b, a_far, b, b_far, a_far});
    }
}

}  // namespace tesmar
