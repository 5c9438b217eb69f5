// From an entity's model into the world. Only the vertex or joint that is asked for is posed.
#include "world/model/entity_space.h"

#include <utility>

#include "world/entity/placement.h"
#include "world/model/bones.h"
#include "world/model/frames.h"
#include "world/model/vertex_access.h"

namespace tesmar {
namespace {

/// Moves a vertex by its own bone, as the entity is shown.
void FollowBone(ENTITY& entity, FrameVertex& vertex) {
    const var selected = std::exchange(entity.pose, 0);
    const std::span<const BoneRecord> shown = Ent_GetBones(entity);
    entity.pose = selected;
    Bones_Update(entity);
    Bone_SkinVertex(vertex, shown, nullptr, 1);
}

/// A vertex as the entity is shown, in the space of the record that holds it.
FrameVertex PosedVertex(ENTITY& entity, ChunkVertex found) {
    const FrameVertex& current = Mesh_Vertex(entity, found);
    const FrameVertex& next = Mesh_VertexFrame(*found.chunk->mesh, Ent_NextFrameIndex(entity)).vertices[found.vertex];
    FrameVertex vertex = current;
    if (&next != &current) {
        vertex.position = Vec_Lerp(vertex.position, next.position, Ent_FrameFraction(entity));
        vertex.normal = Vec_Lerp(vertex.normal, next.normal, Ent_FrameFraction(entity));
    }
    FollowBone(entity, vertex);
    return vertex;
}

}  // namespace

Vec3 Ent_LocalToWorld(ENTITY& entity, Vec3 point) {
    Ent_UpdateMatrix(entity);
    return Vec_MulMat(Vec_MulComponents(point, Vec_VarToFloat(entity.scale)), entity.matrix) + entity.float_pos;
}

Vec3 Ent_WorldToLocal(ENTITY& entity, Vec3 point) {
    Ent_UpdateMatrix(entity);
    Vec3 local = Vec_MulMat(point - entity.float_pos, Mat_Transpose(entity.matrix));
    const Vec3 scale = Vec_VarToFloat(entity.scale);
    for (int axis = 0; axis < 3; ++axis) local[axis] = scale[axis] == 0 ? 0 : local[axis] / scale[axis];
    return local;
}

std::optional<Vec3> Vec_ForVertex(ENTITY& entity, int vertex) {
    const std::optional<ChunkVertex> found = Ent_SourceVertex(entity, vertex);
    if (!found) return std::nullopt;
    const Vec3 position = PosedVertex(entity, *found).position;
    // A terrain chunk that has been placed holds world coordinates already.
    return found->chunk->flags & kModelPlaced ? position : Ent_LocalToWorld(entity, position);
}

std::optional<Vec3> Vec_ForNormal(ENTITY& entity, int vertex) {
    const std::optional<ChunkVertex> found = Ent_SourceVertex(entity, vertex);
    if (!found) return std::nullopt;
    Ent_UpdateMatrix(entity);
    return Vec_MulMat(PosedVertex(entity, *found).normal, entity.matrix);
}

std::optional<Vec3> Vec_ForBone(ENTITY& entity, int bone) {
    const std::span<const BoneRecord> pose = Ent_GetBones(entity);
    if (bone < 0 || bone >= std::ssize(pose)) return std::nullopt;
    FrameVertex joint = {.position = pose[bone].pivot, .bone = bone};
    FollowBone(entity, joint);
    return Ent_LocalToWorld(entity, joint.position);
}

std::optional<Euler> Ang_ForBone(ENTITY& entity, int bone) {
    const std::span<const BoneRecord> pose = Ent_GetBones(entity);
    if (bone < 0 || bone >= std::ssize(pose)) return std::nullopt;
    Bones_Update(entity);
    Ent_UpdateMatrix(entity);
    return Ang_FromMatrix(Mat_Multiply(Mat_From4x4(pose[bone].combined), entity.matrix));
}

}  // namespace tesmar
