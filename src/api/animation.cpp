// Script functions that animate entities by scenes and by single bones.
#include "generated/api/animation.h"

#include "api/arguments.h"
#include "api/model_arguments.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "generated/constants/animation.h"
#include "world/entity/animation.h"
#include "world/model/bones.h"

namespace tesmar::api {
namespace {

// The entity is checked before the scene's text is read, so a bad entity ends the call there.
// Without an entity or a name the result is 0.
var Animate(ENTITY* entity, const void* scene, var percent, uint32_t mode) {
    const char* name = IsEntityArg(entity) ? Str_Arg(scene) : nullptr;
    return name ? Ent_Animate(*entity, name, percent, 0, mode) : 0;
}

// Resets leave the amount at zero. The && matters: Bone_Arg and Bone_Transform take the entity by
// reference, so they may run only after it has passed the check.
var ChangeBone(ENTITY* entity, const void* bone, BoneChange change, Vec3 amount = {}) {
    return Var_FromBool(IsEntityArg(entity) && Bone_Transform(*entity, Bone_Arg(*entity, bone), amount, change));
}

// The pointer is checked before it is dereferenced. Script numbers become floats here: a factor
// stored as 1536 arrives as 1.5.
var ChangeBone(ENTITY* entity, const void* bone, BoneChange change, const VECTOR* amount) {
    return ValidPointers(amount) ? ChangeBone(entity, bone, change, Vec_VarToFloat(*amount)) : 0;
}

// Pan, tilt and roll travel in the x, y and z of the amount, in that order.
var TurnBone(ENTITY* entity, const void* bone, BoneChange change, const ANGLE* angles) {
    if (!ValidPointers(angles)) return 0;
    return ChangeBone(entity, bone, change, Vec_VarToFloat({angles->pan, angles->tilt, angles->roll}));
}

void SetText(STRING* string, const char* text) {
    String_SetText(string, text);
    Str_MarkChanged(string);
}

}  // namespace

var ent_animate(ENTITY* entity, const void* scene, var percent, var mode) {
    // The mode arrives as a fixed-point number, so it is turned into an integer before its bits
    // are used. A null scene resets the bones instead, and percent and mode are then ignored.
    if (scene) return Animate(entity, scene, percent, Var_ToInt(mode));
    if (!IsEntityArg(entity)) return 0;
    Bones_ResetAll(*entity);
    // Frames are fixed point too: this is frame 1.0, not the raw value 1.
    entity->frame = kVarOne;
    return kDone;
}

var entframe_c(const void* scene, var percent) { return Animate(engine.me, scene, percent, 0); }

var entcycle_c(const void* scene, var percent) { return Animate(engine.me, scene, percent, ANM_CYCLE); }

var ent_blend(const void* scene, var percent, var blend) {
    const char* name = IsEntityArg(engine.me) ? Str_Arg(scene) : nullptr;
    return name ? Ent_Blend(*engine.me, name, percent, blend) : 0;
}

var ent_blendpose(ENTITY* entity, var source, var target, var percent) {
    if (!IsEntityArg(entity)) return 0;
    // Below 1 percent the pose stays as it is, yet the call still counts as done. A script's 50
    // becomes the factor 0.5. The target goes before the source here, the reverse of the script's
    // order.
    if (percent >= kVarOne) Bones_BlendPose(*entity, IndexArg(target), IndexArg(source), Var_ToFloat(percent) / 100);
    return kDone;
}

var ent_bones(ENTITY* entity) { return IsEntityArg(entity) ? Var_FromInt(std::ssize(Model_BoneTable(*entity))) : 0; }

long ent_bonename(ENTITY* entity, STRING* name, var vertex) {
    if (!IsEntityArg(entity) || (name && !ValidObject(name, ObjectKind::kString))) return 0;
    const int bone = Bone_OfVertex(*entity, IndexArg(vertex));
    // Bone indices start at 0 and scripts get them plus 1, so bone 4 gives 5 and an index of -1
    // gives 0. With a name to fill, the result is the string's address instead.
    if (bone < 0 || !name) return bone + 1;
    SetText(name, Bone_GetName(*entity, bone));
    return reinterpret_cast<long>(name);
}

var ent_boneparent(ENTITY* entity, const void* bone, var number) {
    if (!IsEntityArg(entity)) return 0;
    // A number other than 0 takes precedence over the bone argument.
    const int child = Var_ToInt(number) != 0 ? Bone_Find(*entity, Var_ToInt(number)) : Bone_Arg(*entity, bone);
    const char* const name = Bone_GetName(*entity, child);
    // The bone argument is also an output: a STRING receives the name of the bone that was looked
    // up, not of its parent, while a plain char text is left alone.
    if (name && Str_IsString(bone)) SetText(static_cast<STRING*>(const_cast<void*>(bone)), name);
    return Var_FromInt(Bone_GetParent(*entity, child) + 1);
}

var ent_bonerotate(ENTITY* entity, const void* bone, ANGLE* angles) {
    return TurnBone(entity, bone, BoneChange::kRotate, angles);
}

var ent_bonerotate_parent(ENTITY* entity, const void* bone, ANGLE* angles) {
    return TurnBone(entity, bone, BoneChange::kRotateParent, angles);
}

var ent_bonescale(ENTITY* entity, const void* bone, VECTOR* factors) {
    return ChangeBone(entity, bone, BoneChange::kScale, factors);
}

var ent_bonemove(ENTITY* entity, const void* bone, VECTOR* offset) {
    return ChangeBone(entity, bone, BoneChange::kMove, offset);
}

var ent_bonereset(ENTITY* entity, const void* bone) { return ChangeBone(entity, bone, BoneChange::kReset); }

var ent_bonereset_branch(ENTITY* entity, const void* bone) {
    return ChangeBone(entity, bone, BoneChange::kResetBranch);
}

var ent_bonereset_all(ENTITY* entity) {
    if (!IsEntityArg(entity)) return 0;
    Bones_Reset(*entity);
    return kDone;
}

}  // namespace tesmar::api
