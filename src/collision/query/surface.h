// What SCAN_TEXTURE reports of the surface that a query has hit, and the triangle in the hit record.
#pragma once

#include <optional>

#include "collision/query/query.h"

namespace tesmar {

/// The texture, light and flags where the contact lies; nothing if its surface cannot be found.
std::optional<SurfaceDetails> Collide_SurfaceOf(const CollContact& contact);

/// Writes the part and triangle of a mesh hit into the hit record, counted from 1; 0 for a box.
void Collide_NoteHitTriangle(const CollContact& contact);

/// For SCAN_TEXTURE, after Collide_NoteHitTriangle: the hit vertex, also in HITVERTEX, counted from 1, and the skin.
void Collide_NoteHitVertex(const CollContact& contact);

}  // namespace tesmar
