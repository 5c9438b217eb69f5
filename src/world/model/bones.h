// Poses of a skeleton.
//
// An entity whose model has bones keeps up to four pose buffers. Animation and scripts change the local matrices of the
// buffer that POSE selects; the first buffer is the one that is shown, and its combined matrices are brought up to date
// only when someone needs them. Bones and vertices are counted from 0, and matrices act on row vectors in engine axes.
#pragma once

#include <span>
#include <string_view>

#include "base/angle.h"
#include "world/model/mesh_data.h"

namespace tesmar {

inline constexpr int kPoseCount = 4;

enum class BoneState : uint32_t {
    kUntouched,  ///< Follows its parent.
    kSet,        ///< Its local matrix counts.
    kCombined,   ///< Only within Bones_Update.
};

/// One bone of a pose buffer.
struct BoneRecord {
    BoneRecord* parent;
    BoneState state;
    Vec3 pivot;     ///< The joint at rest, in model coordinates.
    Mat4 combined;  ///< local x the parent's combined.
    Mat4 local;
};
static_assert(sizeof(void*) != 4 || sizeof(BoneRecord) == 148);

/// The skeleton of the entity's model; empty if it has none.
std::span<const MeshBone> Model_BoneTable(const ENTITY& entity);

/// The pose buffer that POSE selects, made at rest on first use. Empty for a model without bones.
std::span<BoneRecord> Ent_GetBones(ENTITY& entity);

/// Gives an entity that has just got its model the first pose buffer, at rest, if the model has bones.
void Ent_InitBones(ENTITY& entity);

/// Frees the pose buffers, and the texture of the entity's own bitmap.
void Ent_FreeBones(ENTITY& entity);

/// Puts the pose that POSE selects at rest.
void Bones_Reset(ENTITY& entity);

/// Puts all the entity's poses at rest.
void Bones_ResetAll(ENTITY& entity);

/// Writes frame `a`, or `fraction` of the way to frame `b`, into the selected pose. `keep`, from 0 to 1, is the share
/// of the old pose that stays; with 0 and `accumulate`, the frame is applied on top of it.
void Bones_Interpolate(ENTITY& entity, const MeshFrame& a, const MeshFrame* b, float fraction, float keep,
                       bool accumulate);

/// Blends pose `source` into pose `target`, both from 0 to 3, by `share` from 0 to 1. Both must have been used.
void Bones_BlendPose(ENTITY& entity, int target, int source, float share);

/// Recombines the first pose if a bone has changed.
void Bones_Update(ENTITY& entity);

/// The index of the bone with that name, in any case, or -1.
int Bone_Find(const ENTITY& entity, std::string_view name);

/// The index of the bone with that number, counted from 1, or -1.
int Bone_Find(const ENTITY& entity, int number);

enum class BoneChange {
    kRotate,        ///< By pan, tilt and roll in degrees, about the bone's joint.
    kRotateParent,  ///< The same about its parent's joint.
    kScale,
    kMove,
    kReset,
    kResetBranch,
};

/// Changes a bone of the selected pose. False if there is no such bone, so the result of Bone_Find may be passed on.
bool Bone_Transform(ENTITY& entity, int bone, Vec3 amount, BoneChange change);

/// The bone that a vertex follows; -1 for none, and for no such vertex.
int Bone_OfVertex(const ENTITY& entity, int vertex);

/// A bone's name; null for no such bone.
const char* Bone_GetName(const ENTITY& entity, int bone);

/// A bone's parent; -1 for a root, and for no such bone.
int Bone_GetParent(const ENTITY& entity, int bone);

/// How many weights of a vertex count: MAX_BONES, held between 1 and 4.
int Bones_WeightCount();

/// Moves the position and normal of a vertex at rest by a combined pose: by its first `weight_count` weights if it has
/// any, else by its own bone.
void Bone_SkinVertex(FrameVertex& vertex, std::span<const BoneRecord> pose, const VertexWeights* weights,
                     int weight_count);

/// The vertices of the entity's model skinned by its first pose, and a number that no other pose has.
struct SkinnedVertices {
    std::span<const FrameVertex> vertices;  ///< Empty for an entity without bones.
    uint32_t serial = 0;
};

/// Skins `model`, which is the entity's or a detail variant of it, unless the last result still holds.
SkinnedVertices Bones_Skin(ENTITY& entity, const ModelRecord& model);

}  // namespace tesmar
