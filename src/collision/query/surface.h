// What SCAN_TEXTURE reports of the surface that a query has hit, and the triangle in the hit record.
//
// A face of a level or a map is sampled in its lightmap. A mesh (a level's mesh, a model, a terrain) is sampled at the
// hit point between the corners of the triangle: the record gets the interpolated vertex, the texel coordinates in its
// texture and its lightmap, and the lightmap's colour.
#pragma once

#include <optional>

#include "collision/query/query.h"

namespace tesmar {

struct FaceTexel;
struct LevelRecord;

/// The texture, light and flags of a sprite or a face where the contact lies. Nothing for a mesh, whose details
/// Collide_NoteMeshSurface writes, and nothing where the surface cannot be found.
std::optional<SurfaceDetails> Collide_SurfaceOf(const CollContact& contact);

/// A face's surface at a texel of its lightmap: the lightmap's colour plus the surface's ambient light.
SurfaceDetails Face_LightmapSurface(const LevelRecord& level, const FaceTexel& texel);

/// Writes the part and triangle of a mesh hit into the hit record, counted from 1; 0 for a box.
void Collide_NoteHitTriangle(const CollContact& contact);

/// For SCAN_TEXTURE, after Collide_NoteHitTriangle, on a hit of a mesh: the hit vertex, also in HITVERTEX, counted
/// from 1 as the vertex functions count it (over a chunked terrain's whole grid, over all of a level's meshes), the
/// skin and material, the interpolated vertex, the texel coordinates, the colour and the TEX_ variables. A contact with
/// a model's box counts as one with its first triangle.
void Collide_NoteMeshSurface(const CollContact& contact);

}  // namespace tesmar
