// ParticleRecord: a particle, a decal or a shadow decal. Scripts reach it through `my` in a particle function, with the
// entity field names, so its words lie where the entity's fields of those names lie.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/var.h"
#include "script/run/runtime_routines.h"

struct ID3DXMesh;

namespace tesmar {

struct BMAP;
struct ENTITY;
struct MATERIAL;

/// ParticleRecord::flags.
namespace ParticleFlag {
inline constexpr uint32_t STREAK = 0x100;
inline constexpr uint32_t BEAM = 0x200;
inline constexpr uint32_t TRANSLUCENT = 0x400;
inline constexpr uint32_t MOVE = 0x800;
inline constexpr uint32_t kLine = 0x4000;  ///< A line segment from `position` to `velocity`.
inline constexpr uint32_t BRIGHT = 0x200000;
inline constexpr uint32_t kHidden = 0x800000;        ///< A shadow decal that waits to be shown again.
inline constexpr uint32_t kNewStyle = 0x2000000;     ///< The function gets the particle, and `lifespan` counts down.
inline constexpr uint32_t kFresh = 0x4000000;        ///< Not yet updated: neither drawn nor aged.
inline constexpr uint32_t kAttached = 0x8000000;     ///< In the chain of an owner, and drawn with it.
inline constexpr uint32_t kModelOwner = 0x10000000;  ///< `owner` is a ModelRecord, not an entity.
inline constexpr uint32_t kTangents = 0x40000000;    ///< Its mesh has tangents.
}  // namespace ParticleFlag

/// The lifespan of a record that lasts until it is ended.
inline constexpr var kEndlessLife = 0x7fffffff;

struct ParticleRecord {
    uint32_t reserved;  ///< Where an entity has its handle; a particle has none.
    ParticleRecord* next;
    ParticleRecord* chain_next;
    var lifespan;  ///< Ticks left for a new-style particle; the birth time for a classic one.
    VECTOR position;
    VECTOR velocity;  ///< Per tick; the end of a line segment; the normal of a decal.
    var size;
    BMAP* bmap;
    void* function;
    uint32_t flags;
    var skill_x, skill_y, skill_z;  ///< A decal's source vertex list, its model and its vertex count.
    var gravity;
    var decal_angle;
    var alpha;
    void* owner;  ///< The creating entity; the entity or model that an attached record lies on.
    COLOR color;  ///< A line segment has its start colour word in `red` and its end colour word in `blue`.
    var skill_a, skill_b, skill_c, skill_d;  ///< A shadow decal keeps its caster in `skill_a`.
    ID3DXMesh* mesh;
    MATERIAL* material;
};

static_assert(sizeof(ParticleRecord) == kParticleRecordBytes);
static_assert(offsetof(ParticleRecord, lifespan) == 12 && offsetof(ParticleRecord, position) == 16);
static_assert(offsetof(ParticleRecord, size) == 40 && offsetof(ParticleRecord, flags) == 52);
static_assert(offsetof(ParticleRecord, alpha) == 76 && offsetof(ParticleRecord, color) == 84);
static_assert(offsetof(ParticleRecord, mesh) == 112);

}  // namespace tesmar
