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

std::optional<FrameVertex> PosedVertex(ENTITY& entity, int index) {
    const FrameVertex* const current = Mesh_Vertex(entity, *entity.model, index);
    if (!current) return std::nullopt;
    const MeshData& mesh = *entity.model->mesh;
    const size_t found = current - Mesh_VertexFrame(mesh, Ent_FrameIndex(entity)).vertices.data();
    const FrameVertex& next = Mesh_VertexFrame(mesh, Ent_NextFrameIndex(entity)).vertices[found];

    FrameVertex vertex = *current;
    if (&next != current) {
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
    const std::optional<FrameVertex> posed = PosedVertex(entity, vertex);
    if (!posed) return std::nullopt;
    return entity.model->flags & kModelPlaced ? posed->position : Ent_LocalToWorld(entity, posed->position);
}

std::optional<Vec3> Vec_ForNormal(ENTITY& entity, int vertex) {
    const std::optional<FrameVertex> posed = PosedVertex(entity, vertex);
    if (!posed) return std::nullopt;
    Ent_UpdateMatrix(entity);
    return Vec_MulMat(posed->normal, entity.matrix);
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
