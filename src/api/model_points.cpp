// Script functions that find the vertices, bones and corners of an entity's model.
#include "generated/api/model_points.h"

#include "api/arguments.h"
#include "api/model_arguments.h"
#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/strings.h"
#include "world/entity/entity.h"
#include "world/model/bones.h"
#include "world/model/entity_space.h"
#include "world/model/frames.h"
#include "world/model/vertex_access.h"

namespace tesmar::api {
namespace {

// Answers script questions about an entity's model in two styles. The vec_for and ang_for
// functions check their pointers with Valid, ask the world code for a value and return the
// caller's own pointer, or null with the target left as it was. The mesh and uv functions find a
// ChunkVertex through VertexArg, read or write it, and return the number of the vertex used, with
// 0 for failure. Vertex numbers from scripts pass through IndexArg, bones through Bone_Arg.
bool Valid(const void* vector, const ENTITY* entity) { return ValidPointers(vector, entity) && ValidEntity(entity); }

// Writes only when there is a value, so a failed lookup keeps the caller's old coordinates.
VECTOR* Answer(VECTOR* out, std::optional<Vec3> value) {
    if (!value) return nullptr;
    *out = Vec_FloatToVar(*value);
    return out;
}

/// The vertex that a script's number names; nothing for bad arguments or a model without a mesh.
std::optional<ChunkVertex> VertexArg(const void* vector, ENTITY* entity, var vertex) {
    return Valid(vector, entity) ? Ent_SourceVertex(*entity, IndexArg(vertex)) : std::nullopt;
}

/// The number of the vertex that was used in place of one that is out of range.
var UsedNumber(const ENTITY& entity, var vertex) {
    // With 300 vertices, number 500 gives 300; 0 or -4 gives 1, since IndexArg stops at 0.
    return Var_FromInt(std::min(IndexArg(vertex) + 1, Ent_VertexCount(entity)));
}

}  // namespace

int Bone_Arg(const ENTITY& entity, const void* bone) {
    constexpr intptr_t kHighestNumber = 3999;
    // The pointer test comes first because a name and a number arrive in the same parameter; what
    // is no valid pointer is read as the number itself.
    if (Ptr_IsValid(bone)) return Bone_Find(entity, Str_View(Str_Arg(bone)));
    const auto number = reinterpret_cast<intptr_t>(bone);
    // Null arrives here as 0 and goes on to Bone_Find; 4000 gives -1 without a search.
    return number <= kHighestNumber ? Bone_Find(entity, static_cast<int>(number)) : -1;
}

VECTOR* vec_for_vertex(VECTOR* out, ENTITY* entity, var vertex) {
    return Valid(out, entity) ? Answer(out, Vec_ForVertex(*entity, IndexArg(vertex))) : nullptr;
}

VECTOR* ENT_VERTEX(VECTOR* out, var vertex) { return vec_for_vertex(out, engine.me, vertex); }

VECTOR* vec_for_normal(VECTOR* out, ENTITY* entity, var vertex) {
    return Valid(out, entity) ? Answer(out, Vec_ForNormal(*entity, IndexArg(vertex))) : nullptr;
}

VECTOR* vec_for_bone(VECTOR* out, ENTITY* entity, const void* bone) {
    return Valid(out, entity) ? Answer(out, Vec_ForBone(*entity, Bone_Arg(*entity, bone))) : nullptr;
}

ANGLE* ang_for_bone(ANGLE* out, ENTITY* entity, const void* bone) {
    // Answer handles only vectors, so the same steps are written out for angles.
    const std::optional<Euler> angles =
        Valid(out, entity) ? Ang_ForBone(*entity, Bone_Arg(*entity, bone)) : std::nullopt;
    if (!angles) return nullptr;
    *out = Ang_FloatToVar(*angles);
    return out;
}

VECTOR* vec_for_ent(VECTOR* point, ENTITY* entity) {
    // The point is both input and output: it is read in full before Answer overwrites it.
    return Valid(point, entity) ? Answer(point, Ent_LocalToWorld(*entity, Vec_VarToFloat(*point))) : nullptr;
}

VECTOR* vec_to_ent(VECTOR* point, ENTITY* entity) {
    return Valid(point, entity) ? Answer(point, Ent_WorldToLocal(*entity, Vec_VarToFloat(*point))) : nullptr;
}

VECTOR* vec_for_min(VECTOR* out, ENTITY* entity) {
    return Valid(out, entity) ? Answer(out, Ent_GetBounds(*entity).min) : nullptr;
}

VECTOR* vec_for_max(VECTOR* out, ENTITY* entity) {
    return Valid(out, entity) ? Answer(out, Ent_GetBounds(*entity).max) : nullptr;
}

var vec_for_mesh(VECTOR* out, ENTITY* entity, var vertex) {
    const std::optional<ChunkVertex> found = VertexArg(out, entity, vertex);
    if (!found) return 0;
    *out = Vec_FloatToVar(Mesh_Vertex(*entity, *found).position);
    return UsedNumber(*entity, vertex);
}

var vec_to_mesh(VECTOR* position, ENTITY* entity, var vertex) {
    const std::optional<ChunkVertex> found = VertexArg(position, entity, vertex);
    if (!found) return 0;
    Mesh_SetVertexPosition(*entity, *found, Vec_VarToFloat(*position));
    return UsedNumber(*entity, vertex);
}

var vec_for_uv(VECTOR* out, ENTITY* entity, var vertex) {
    const std::optional<ChunkVertex> found = VertexArg(out, entity, vertex);
    if (!found) return 0;
    const FrameVertex& used = Mesh_Vertex(*entity, *found);
    // Only x and y carry the texture position; z keeps what the script had in it.
    out->x = Var_FromFloat(used.u);
    out->y = Var_FromFloat(used.v);
    return UsedNumber(*entity, vertex);
}

var vec_to_uv(VECTOR* uv, ENTITY* entity, var vertex) {
    const std::optional<ChunkVertex> found = VertexArg(uv, entity, vertex);
    if (!found) return 0;
    Mesh_SetVertexUv(*found, Var_ToFloat(uv->x), Var_ToFloat(uv->y));
    return UsedNumber(*entity, vertex);
}

}  // namespace tesmar::api
