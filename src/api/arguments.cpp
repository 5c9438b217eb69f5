// An object's kind is the top byte of its first word.
#include "api/arguments.h"

#include "core/objects/object.h"

namespace tesmar::api {
namespace {

// The error's location is built from a handle with the wanted kind and number 0, so it tells what
// was expected, not what was passed.
bool RequireKind(bool matches, ObjectKind wanted) {
    if (!matches) Err_Raise(kErrInvalidArguments, Err_Location(Handle_Make(wanted, 0)));
    return matches;
}

}  // namespace

bool ValidNonNegative(int32_t number) {
    if (number < 0) Err_RaiseInScript(kErrNegativeArgument);
    return number >= 0;
}

bool ValidArguments(bool condition) {
    if (!condition) Err_RaiseInScript(kErrInvalidArguments);
    return condition;
}

bool ValidObject(const void* object, ObjectKind kind) {
    // This must come first, since the kind and handle are read from the object's memory.
    if (!ValidPointers(object)) return false;
    const bool listed = Obj_Kind(object) == kind && Obj_IsLive(object);
    return RequireKind(listed || Obj_Handle(object) == kNoHandle, kind);
}

bool ValidEntity(const void* object) {
    if (!ValidPointers(object)) return false;
    const ObjectKind kind = Obj_Kind(object);
    const bool is_entity =
        kind == ObjectKind::kEntity || kind == ObjectKind::kLocalEntity || kind == ObjectKind::kLayerEntity;
    // A failure is reported as kEntity, whichever of the three kinds the caller had in mind.
    return RequireKind(is_entity, ObjectKind::kEntity);
}

}  // namespace tesmar::api
