/*
 * Checks script arguments and passes them to the decal code, which creates a decal or finds one by
 * chunk and number; arguments that fail give null.
 */
#include "generated/api/decals.h"

#include "api/arguments.h"
#include "api/model_arguments.h"
#include "core/objects/object.h"
#include "render/decal/decals.h"

namespace tesmar::api {

// Entity and bitmap may each be null.
void* ent_decal(ENTITY* entity, BMAP* bitmap, var size, var angle) {
    if ((entity && !ValidEntity(entity)) || (bitmap && !ValidObject(bitmap, ObjectKind::kBmap))) return nullptr;
    return Decal_Create(entity, bitmap, size, angle, nullptr, nullptr, 0);
}

void* ent_getdecal(ENTITY* entity, var chunk, var number) {
    entity = EntityOrLevel(entity);
    return entity ? Decal_Nth(*entity, Var_ToInt(chunk), IndexArg(number)) : nullptr;
}

}  // namespace tesmar::api
