// Pose buffers, and what changes, combines and skins by them.
//
// Each buffer is one heap block: a header, then the bones, to which the entity points. The header remembers the
// skeleton that the buffer was made for, so a buffer whose model has been reloaded is noticed and made anew. The first
// buffer also keeps the vertices that were last skinned by it: entities that share a model take turns in its vertex
// buffer in every pass, and only the copy has to be repeated.
#include "world/model/bones.h"

#include <utility>
#include <vector>

#include "base/text.h"
#include "core/memory/heap.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/texture.h"
#include "world/entity/entity.h"
#include "world/model/mesh_state.h"

namespace tesmar {
namespace {

// From this share on, Bones_BlendPose takes the source pose whole, so that no rounding remainder
// of the target stays.
constexpr float kWholeShare = 0.999f;

/// What skinned vertices were made from, apart from the pose.
struct SkinSource {
    // Serves to recognise the mesh. A detail variant with vertices of its own therefore never
    // matches the copy made for another model.
    const FrameVertex* vertices;
    uint32_t revision;
    int weight_count;

    bool operator==(const SkinSource&) const = default;
};

// The skeleton is only a view of the model's bone table, while the skinned vertices are a heap
// block that the header owns and FreePose frees.
struct PoseHeader {
    std::span<const MeshBone> skeleton;
    std::span<FrameVertex> skinned;
    SkinSource source;
    uint32_t serial;  ///< Of `skinned`; 0 while that is out of date.
};

// Shared by all poses, so that equal serials mean the same skinned vertices.
uint32_t last_serial = 0;

// Valid only for the first bone of a buffer from NewPose, because the header lies directly before
// it.
PoseHeader& HeaderOf(BoneRecord* bones) { return reinterpret_cast<PoseHeader*>(bones)[-1]; }

void FreePose(BoneRecord*& bones) {
    if (!bones) return;
    // The vertices go first, since the pointer to them is in the header that the next line frees.
    // That line also clears the caller's slot.
    Mem_Free(HeaderOf(bones).skinned.data());
    Mem_Free(&HeaderOf(std::exchange(bones, nullptr)));
}

/// Calls `visit` for the bones that are not `done`, each after its parent. A skeleton may be too deep for recursion.
template <class Done, class Visit>
void ForEachFromRoots(std::span<BoneRecord> pose, Done done, Visit visit) {
    // Kept between calls to reuse its memory, so `visit` must not start another walk.
    static std::vector<BoneRecord*> waiting;
    for (BoneRecord& bone : pose) {
        // Climbs from the bone to the first ancestor that is done, then visits in reverse. For a
        // chain 0, 1, 2 entered at bone 2, it stacks 2, 1, 0 and visits 0, 1, 2. A bone that
        // `visit` does not make done is visited again for each descendant that reaches it.
        for (BoneRecord* next = &bone; next && !done(*next); next = next->parent) waiting.push_back(next);
        for (; !waiting.empty(); waiting.pop_back()) visit(*waiting.back());
    }
}

void PutAtRest(std::span<BoneRecord> pose) {
    for (BoneRecord& bone : pose) {
        bone.state = BoneState::kUntouched;
        // The combined matrix is reset too, because Bone_Combine leaves that of an untouched bone
        // alone when its parent has not moved.
        bone.local = bone.combined = Mat4_Identity();
    }
}

BoneRecord* NewPose(std::span<const MeshBone> skeleton) {
    auto* const header =
        static_cast<PoseHeader*>(Mem_AllocZero(sizeof(PoseHeader) + skeleton.size() * sizeof(BoneRecord), "BON"));
    if (!header) return nullptr;
    header->skeleton = skeleton;
    const std::span pose(reinterpret_cast<BoneRecord*>(header + 1), skeleton.size());
    for (size_t i = 0; i < pose.size(); ++i) {
        // A negative parent number marks a root. The pointers lead into this same block, so a pose
        // cannot be moved or copied bytewise.
        pose[i].parent = skeleton[i].parent < 0 ? nullptr : &pose[skeleton[i].parent];
        pose[i].pivot = skeleton[i].offset;
    }
    // Turns offsets from the parent into model coordinates. Offsets of 10, 5 and 3 along a chain
    // become pivots at 10, 15 and 18, which is why a parent must be finished before its children.
    // The cleared block starts with all bones untouched, and kSet serves here only as the mark for
    // done.
    ForEachFromRoots(
        pose, [](const BoneRecord& bone) { return bone.state == BoneState::kSet; },
        [](BoneRecord& bone) {
            if (bone.parent) bone.pivot += bone.parent->pivot;
            bone.state = BoneState::kSet;
        });
    // Takes the marks back and replaces the zeroed matrices by identities.
    PutAtRest(pose);
    return pose.data();
}

/// The pose in a slot, made if need be.
std::span<BoneRecord> Pose(ENTITY& entity, int slot) {
    const std::span<const MeshBone> skeleton = Model_BoneTable(entity);
    BoneRecord*& bones = entity.bones[slot];
    if (bones) {
        const std::span<const MeshBone> made_for = HeaderOf(bones).skeleton;
        // A buffer for another skeleton is freed along with its skinned vertices, and its changes
        // are lost. If the model now has no bones, the slot stays empty.
        if (made_for.data() != skeleton.data() || made_for.size() != skeleton.size()) FreePose(bones);
    }
    if (!bones && !skeleton.empty()) bones = NewPose(skeleton);
    // Empty as well if the memory ran out, so callers have to expect that even for a model with
    // bones.
    return {bones, bones ? skeleton.size() : 0};
}

// The shares need not add up to 1: Bones_Interpolate builds its sum in two calls.
Mat4 Weighted(const Mat4& a, float a_share, const Mat4& b, float b_share) {
    Mat4 sum;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            sum.m[row][column] = a.m[row][column] * a_share + b.m[row][column] * b_share;
    }
    return sum;
}

/// The linear map `change` applied about a point.
Mat4 About(Vec3 pivot, const Mat3& change) { return Mat4_FromRotation(change, pivot - Vec_MulMat(pivot, change)); }

Mat4 ChangeMatrix(const BoneRecord& bone, Vec3 amount, BoneChange change) {
    // Bone_Transform handles the two kinds of reset itself, so whatever is neither a move nor a
    // scaling is a rotation here.
    if (change == BoneChange::kMove) return Mat4_FromRotation(Mat_Identity(), amount);
    if (change == BoneChange::kScale)
        return About(bone.pivot, {{{amount.x, 0, 0}, {0, amount.y, 0}, {0, 0, amount.z}}});
    // A root has no parent joint and turns about the model's origin instead.
    const Vec3 parent_pivot = bone.parent ? bone.parent->pivot : Vec3{};
    return About(change == BoneChange::kRotate ? bone.pivot : parent_pivot,
                 Mat_FromAngle(Euler{amount.x, amount.y, amount.z}));
}

void ResetBranch(std::span<BoneRecord> pose, const BoneRecord& top) {
    for (BoneRecord& bone : pose) {
        // Climbs from each bone until it meets `top` or passes the root. The branch includes `top`
        // itself.
        const BoneRecord* ancestor = &bone;
        while (ancestor && ancestor != &top) ancestor = ancestor->parent;
        if (!ancestor) continue;
        bone.local = Mat4_Identity();
        // Not kUntouched, because Bone_Combine might then skip the bone and leave its old combined
        // matrix in place.
        bone.state = BoneState::kSet;
    }
}

/// A bone that is untouched, and all of whose ancestors are, stays so.
void Bone_Combine(BoneRecord& bone) {
    // Reliable only because ForEachFromRoots has visited the parent before.
    const bool parent_moved = bone.parent && bone.parent->state == BoneState::kCombined;
    if (bone.state == BoneState::kSet) {
        // With row vectors the left matrix acts first: the bone's own change, then all that its
        // ancestors add.
        bone.combined = parent_moved ? Mat4_Multiply(bone.local, bone.parent->combined) : bone.local;
    } else if (parent_moved) {
        bone.combined = bone.parent->combined;
    } else {
        return;
    }
    bone.state = BoneState::kCombined;
}

const MeshBone* BoneAt(const ENTITY& entity, int bone) {
    const std::span<const MeshBone> skeleton = Model_BoneTable(entity);
    return bone >= 0 && bone < std::ssize(skeleton) ? &skeleton[bone] : nullptr;
}

void SkinAll(std::span<FrameVertex> out, const MeshData& mesh, std::span<const BoneRecord> pose, int weight_count) {
    // Starts from the vertices at rest, because Bone_SkinVertex changes a vertex in place and
    // leaves some as they are.
    std::ranges::copy(Mesh_BaseVertices(mesh), out.begin());
    for (size_t i = 0; i < out.size(); ++i) {
        FrameVertex& vertex = out[i];
        if (vertex.source < 0) {
            Bone_SkinVertex(vertex, pose, mesh.weights.empty() ? nullptr : &mesh.weights[i], weight_count);
        } else {
            // A duplicate takes the result of its source, which must lie before it in the array to
            // have been skinned already.
            vertex.position = out[vertex.source].position;
            vertex.normal = out[vertex.source].normal;
        }
    }
}

}  // namespace

std::span<const MeshBone> Model_BoneTable(const ENTITY& entity) {
    const MeshData* const mesh = Model_Mesh(entity.model);
    return mesh ? mesh->bones : std::span<MeshBone>();
}

std::span<BoneRecord> Ent_GetBones(ENTITY& entity) {
    // POSE counts from 1 and is held within range: 0 and 1 both select slot 0, and 9 selects slot
    // 3.
    return Pose(entity, std::clamp(Var_ToInt(entity.pose) - 1, 0, kPoseCount - 1));
}

void Ent_InitBones(ENTITY& entity) {
    PutAtRest(Pose(entity, 0));
    // The flag makes Bones_Update drop the skinned copy. Without it, Bones_Skin could go on
    // returning vertices of the old pose.
    if (entity.bones[0]) entity.eflags |= EntState::kBonesChanged;
}

void Ent_FreeBones(ENTITY& entity) {
    for (BoneRecord*& bones : entity.bones) FreePose(bones);
    Tex_Release(entity.lightmap);
}

void Bones_Reset(ENTITY& entity) {
    PutAtRest(Ent_GetBones(entity));
    if (entity.bones[0]) entity.eflags |= EntState::kBonesChanged;
}

void Bones_ResetAll(ENTITY& entity) {
    // The later slots are reset only if they are in use. The first is left to Ent_InitBones, which
    // also makes it if it is missing.
    for (int slot = 1; slot < kPoseCount; ++slot) {
        if (entity.bones[slot]) PutAtRest(Pose(entity, slot));
    }
    Ent_InitBones(entity);
}

void Bones_Interpolate(ENTITY& entity, const MeshFrame& a, const MeshFrame* b, float fraction, float keep,
                       bool accumulate) {
    const std::span<BoneRecord> pose = Ent_GetBones(entity);
    if (pose.empty()) return;
    // With no second frame to add its share, frame `a` must get all that `keep` leaves.
    if (b && b->transforms.empty()) b = nullptr;

    for (const auto& [index, matrix] : a.transforms) {
        BoneRecord& bone = pose[index];
        if (keep != 0) {
            // For a bone in both frames the shares add up to 1. With `keep` 0.25 and `fraction`
            // 0.4, the old pose counts 0.25, frame `a` 0.75 x 0.6 = 0.45, and frame `b`, added by
            // the second loop, 0.75 x 0.4 = 0.3.
            bone.local = Weighted(bone.local, keep, matrix, (1 - keep) * (b ? 1 - fraction : 1));
        } else if (accumulate) {
            // Until the next update the combined matrix is free to hold the old pose, for frame b.
            bone.combined = bone.local;
            bone.local = Mat4_Multiply(bone.local, matrix);
        } else {
            bone.local = matrix;
        }
        bone.state = BoneState::kSet;
    }
    for (const auto& [index, matrix] : b ? b->transforms : std::span<BoneTransform>()) {
        BoneRecord& bone = pose[index];
        if (keep != 0) {
            bone.local = Weighted(bone.local, 1, matrix, (1 - keep) * fraction);
        } else {
            // Here the first loop has written frame `a` at full weight, so it is scaled down now.
            // When accumulating, frame `b` is applied to the saved old pose, not to the result of
            // frame `a`.
            bone.local = Weighted(bone.local, 1 - fraction, accumulate ? Mat4_Multiply(bone.combined, matrix) : matrix,
                                  fraction);
        }
        bone.state = BoneState::kSet;
    }
    entity.eflags |= EntState::kBonesChanged;
}

void Bones_BlendPose(ENTITY& entity, int target, int source, float share) {
    target = std::clamp(target, 0, kPoseCount - 1);
    source = std::clamp(source, 0, kPoseCount - 1);
    if (!entity.bones[target] || !entity.bones[source]) return;
    share = share >= kWholeShare ? 1 : std::max(share, 0.0f);

    const std::span<BoneRecord> to = Pose(entity, target);
    // Pose may have to remake a buffer after a change of model and can fail at it, hence the
    // smaller of the two sizes below.
    const std::span<const BoneRecord> from = Pose(entity, source);
    for (size_t i = 0; i < std::min(to.size(), from.size()); ++i) {
        to[i].local = Weighted(to[i].local, 1 - share, from[i].local, share);
        // An untouched source bone still counts as an identity matrix, towards which the target is
        // blended. The target's state then needs no change.
        if (from[i].state == BoneState::kSet) to[i].state = BoneState::kSet;
    }
    entity.eflags |= EntState::kBonesChanged;
}

void Bones_Update(ENTITY& entity) {
    if (!(entity.eflags & EntState::kBonesChanged)) return;
    entity.eflags &= ~EntState::kBonesChanged;
    const std::span<BoneRecord> pose = Pose(entity, 0);
    if (pose.empty()) return;

    // Untouched bones without a moved ancestor are left out of the combining and keep their
    // identity matrix.
    ForEachFromRoots(
        pose, [](const BoneRecord& bone) { return bone.state == BoneState::kCombined; }, Bone_Combine);
    for (BoneRecord& bone : pose) {
        // kCombined would make the next update take the bone for done. Bones that merely followed
        // their parent become kSet too, which their identity local matrix allows and
        // Bone_SkinVertex requires.
        if (bone.state == BoneState::kCombined) bone.state = BoneState::kSet;
    }
    // Declares the skinned copy out of date, so that the next Bones_Skin makes it again.
    HeaderOf(pose.data()).serial = 0;
}

int Bone_Find(const ENTITY& entity, std::string_view name) {
    const std::span<const MeshBone> skeleton = Model_BoneTable(entity);
    const auto found =
        std::ranges::find_if(skeleton, [&](const MeshBone& bone) { return Str_EqualNoCase(bone.name, name); });
    return found == skeleton.end() ? -1 : found - skeleton.begin();
}

int Bone_Find(const ENTITY& entity, int number) { return number > 0 && BoneAt(entity, number - 1) ? number - 1 : -1; }

bool Bone_Transform(ENTITY& entity, int bone, Vec3 amount, BoneChange change) {
    const std::span<BoneRecord> pose = Ent_GetBones(entity);
    if (bone < 0 || bone >= std::ssize(pose)) return false;
    BoneRecord& changed = pose[bone];
    switch (change) {
        case BoneChange::kReset: changed.local = Mat4_Identity(); break;
        case BoneChange::kResetBranch: ResetBranch(pose, changed); break;
        // The change is multiplied on the right and so acts after those already made, about the
        // joint's position at rest.
        default: changed.local = Mat4_Multiply(changed.local, ChangeMatrix(changed, amount, change));
    }
    // Needed after a reset as well, so that the combined matrix is computed anew.
    changed.state = BoneState::kSet;
    entity.eflags |= EntState::kBonesChanged;
    return true;
}

int Bone_OfVertex(const ENTITY& entity, int vertex) {
    const MeshData* const mesh = Model_Mesh(entity.model);
    return mesh && vertex >= 0 && vertex < mesh->source_vertex_count ? Mesh_BaseVertices(*mesh)[vertex].bone : -1;
}

const char* Bone_GetName(const ENTITY& entity, int bone) {
    const MeshBone* const found = BoneAt(entity, bone);
    return found ? found->name : nullptr;
}

int Bone_GetParent(const ENTITY& entity, int bone) {
    const MeshBone* const found = BoneAt(entity, bone);
    return found ? found->parent : -1;
}

int Bones_WeightCount() { return std::clamp(Var_ToInt(ev::max_bones), 1, kMaxBoneWeights); }

void Bone_SkinVertex(FrameVertex& vertex, std::span<const BoneRecord> pose, const VertexWeights* weights,
                     int weight_count) {
    // The cast turns a bone of -1 into a huge number, so one comparison rejects both ends. A
    // vertex of an untouched bone stays at rest.
    if (static_cast<size_t>(vertex.bone) >= pose.size() || pose[vertex.bone].state != BoneState::kSet) return;
    const VertexWeights own_bone = {{1}, {vertex.bone}};
    // With a single weight the vertex follows its own bone fully. Using a stored first weight of,
    // say, 0.6 alone would draw the vertex towards the origin.
    if (!weights || weight_count == 1) {
        weights = &own_bone;
        weight_count = 1;
    }
    Vec3 position = {}, normal = {};
    for (int i = 0; i < weight_count; ++i) {
        // A detail variant may have more bones than the model whose pose it is shown in.
        const auto bone = static_cast<size_t>(weights->bones[i]);
        const Mat4& matrix = pose[bone < pose.size() ? bone : vertex.bone].combined;
        position += Mat4_TransformPoint(vertex.position, matrix) * weights->weights[i];
        normal += Mat4_TransformNormal(vertex.normal, matrix) * weights->weights[i];
    }
    vertex.position = position;
    vertex.normal = normal;
}

SkinnedVertices Bones_Skin(ENTITY& entity, const ModelRecord& model) {
    const MeshData* const mesh = Model_Mesh(&model);
    if (!mesh || mesh->bones.empty() || mesh->vertex_count == 0) return {};
    const std::span<const BoneRecord> pose = Pose(entity, 0);
    if (pose.empty()) return {};
    // Must precede the test of the cache, because it clears the serial if a bone has changed.
    Bones_Update(entity);

    PoseHeader& cache = HeaderOf(entity.bones[0]);
    const SkinSource source = {Mesh_BaseVertices(*mesh).data(), mesh->buffers->revision, Bones_WeightCount()};
    // A buffer that has just been made has serial 0 and never passes, even if the rest matches.
    if (cache.serial && cache.source == source && !(model.flags & kModelVerticesDirty))
        return {cache.skinned, cache.serial};

    if (std::ssize(cache.skinned) != mesh->vertex_count) {
        // The header's span is emptied before the memory goes, so a failed allocation below leaves
        // no pointer to freed vertices behind.
        Mem_Free(std::exchange(cache.skinned, {}).data());
        FrameVertex* const vertices = Mem_AllocArray<FrameVertex>(mesh->vertex_count, "BON");
        if (!vertices) return {};
        cache.skinned = {vertices, static_cast<size_t>(mesh->vertex_count)};
    }
    SkinAll(cache.skinned, *mesh, pose, source.weight_count);
    cache.source = source;
    // Skips 0 when the counter wraps around: after 4294967295 the first increment gives 0 and the
    // second 1.
    cache.serial = ++last_serial ? last_serial : ++last_serial;
    return {cache.skinned, cache.serial};
}

}  // namespace tesmar
