#include "generated/api/decals.h"

#include "api/arguments.h"
#include "core/objects/object.h"
#include "render/decal/decals.h"

namespace tesmar::api {

void* ent_decal(ENTITY* entity, BMAP* bitmap, var size, var angle) {
    if ((entity && !ValidEntity(entity)) || (bitmap && !ValidObject(bitmap, ObjectKind::kBmap))) return nullptr;
    return Decal_Create(entity, bitmap, size, angle, nullptr, nullptr, 0);
}

}  // namespace tesmar::api
