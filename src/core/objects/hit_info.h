// The record behind the script pointer `hit`, which collision queries fill with what they found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/var.h"

namespace tesmar {

struct ENTITY;
struct ModelRecord;

/// Bits of HitInfo::flags.
enum : uint32_t { kHitSurfaceFlags = 0xFF, kHitLevel = 0x200, kHitEntity = 0x400 };

struct HitInfo {
    void* mesh_vertex;  ///< The interpolated vertex of a mesh hit.
    VECTOR position;
    VECTOR normal;
    var u1, v1, u2, v2;  ///< Texel coordinates in the first and the second texture.
    var vertex;          ///< From 1.
    var triangle;        ///< From 1.
    var part;
    ModelRecord* model;
    uint32_t reserved1[2];
    COLOR color;
    uint32_t flags;
    ENTITY* entity;
    void* material;
    void* skin;
    uint32_t reserved2[2];
    const char* texture_name;
    var skin_number;
};
// Scripts and plugins read the record by these byte offsets.
static_assert(sizeof(HitInfo) == 112);
static_assert(offsetof(HitInfo, mesh_vertex) == 0 && offsetof(HitInfo, position) == 4 &&
              offsetof(HitInfo, normal) == 16 && offsetof(HitInfo, u1) == 28 && offsetof(HitInfo, v2) == 40);
static_assert(offsetof(HitInfo, vertex) == 44 && offsetof(HitInfo, triangle) == 48 && offsetof(HitInfo, part) == 52 &&
              offsetof(HitInfo, model) == 56 && offsetof(HitInfo, color) == 68 && offsetof(HitInfo, flags) == 80);
static_assert(offsetof(HitInfo, entity) == 84 && offsetof(HitInfo, material) == 88 && offsetof(HitInfo, skin) == 92 &&
              offsetof(HitInfo, texture_name) == 104 && offsetof(HitInfo, skin_number) == 108);

}  // namespace tesmar
