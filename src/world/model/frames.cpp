// Chooses, blends and measures the frames of a mesh.
#include "world/model/frames.h"

#include <vector>

#include "core/objects/engine_vars.h"
#include "world/entity/animation.h"
#include "world/entity/entity.h"
#include "world/model/bones.h"
#include "world/model/mesh_state.h"

namespace tesmar {
namespace {

/// The speed of automatic animation for each unit of TEX_CYCLES.
constexpr double kModelCycleSpeed = 0.8;
constexpr double kSpriteCycleSpeed = 1.6;

// Negative indices count as 0 and large ones end at the last entry. With bones, entry 0 is the
// bind pose: in a table of 5, index 2 gives entry 3 and index 9 gives entry 4. The 64-bit sum
// keeps the largest int from overflowing when 1 is added.
size_t TableIndex(const MeshData& mesh, int index) {
    const int64_t entry = int64_t{std::max(index, 0)} + (mesh.bones.empty() ? 0 : 1);
    return std::min<int64_t>(entry, mesh.frames.size() - 1);
}

MeshFrame* VertexFrameAt(MeshData& mesh, int frame) {
    const bool exists = frame >= 0 && frame < std::ssize(mesh.frames);
    return exists && mesh.frames[frame].transforms.empty() ? &mesh.frames[frame] : nullptr;
}

/// The key of a pose without bones. All ways of showing one whole frame give the same key.
PoseKey FrameKey(const ENTITY& entity) {
    // FRAME 2.5 of 4 gives frame 1, next 2 and fraction 0.5. FRAME 2 gives 1, 1 and 0 whatever
    // NEXT_FRAME says, so Mesh_UpdateVertices sees an equal key and need not upload again.
    PoseKey key = {.frame = Ent_FrameIndex(entity), .next_frame = Ent_NextFrameIndex(entity)};
    if (key.next_frame != key.frame) key.fraction = entity.frame & kVarFractionMask;
    if (key.fraction == 0) key.next_frame = key.frame;
    return key;
}

/// A placed chunk's vertices are in world coordinates, but the boxes of its frames stay in the terrain's.
Box UnplacedBox(Box box, const ENTITY& owner) {
    // Undoes position and scale for each corner: x = 130 with position 100 and scale 2 gives 15.
    // An axis of scale 0 is only moved, as it cannot be divided.
    for (Vec3* corner : {&box.min, &box.max}) {
        *corner -= Vec_VarToFloat(owner.pos);
        const Vec3 scale = Vec_VarToFloat(owner.scale);
        for (int axis = 0; axis < 3; ++axis) {
            if (scale[axis] != 0) (*corner)[axis] /= scale[axis];
        }
    }
    return box;
}

}  // namespace

int Ent_FrameIndex(const ENTITY& entity) {
    return std::max(0, std::min(Var_ToInt(entity.frame), entity.model->frame_count) - 1);
}

int Ent_NextFrameIndex(const ENTITY& entity) {
    // FRAME counts from 1, so its whole part is already the next index from 0: FRAME 2.5 gives 2.
    // FRAME 5.5 of 5 gives 5, which is out of range and wraps to 0.
    const int next = entity.next_frame ? Var_ToInt(entity.next_frame) - 1 : Var_ToInt(entity.frame);
    return next >= 0 && next < entity.model->frame_count ? next : 0;
}

float Ent_FrameFraction(const ENTITY& entity) { return Var_ToFloat(entity.frame & kVarFractionMask); }

MeshFrame* Model_FrameEntry(const ModelRecord& model, int index) {
    const MeshData* const mesh = Model_Mesh(&model);
    return mesh ? &mesh->frames[TableIndex(*mesh, index)] : nullptr;
}

MeshFrame* Model_FrameForVar(const ModelRecord& model, var frame) {
    return Model_FrameEntry(model, Var_ToInt(frame) - 1);
}

MeshFrame& Mesh_VertexFrame(const MeshData& mesh, int index) {
    return mesh.frames[mesh.bones.empty() ? TableIndex(mesh, index) : 0];
}

uint32_t Mesh_Revision(ModelRecord& model) {
    // Writers of frame vertices just set the flag; the first caller here turns it into one step of
    // the revision. A comparison with a stored key must therefore go through this method.
    if (model.flags & kModelVerticesDirty) ++model.mesh->buffers->revision;
    model.flags &= ~kModelVerticesDirty;
    return model.mesh->buffers->revision;
}

PoseKey Mesh_PoseKey(ModelRecord& model, ENTITY* entity) {
    const uint32_t revision = Mesh_Revision(model);
    PoseKey key = {};
    if (entity && !model.mesh->bones.empty()) {
        key.skinning = Bones_Skin(*entity, model).serial;
    } else if (entity && model.mesh->frames.size() > 1) {
        key = FrameKey(*entity);
    }
    // Set last, since FrameKey may have replaced the whole key above.
    key.revision = revision;
    return key;
}

std::span<const FrameVertex> Mesh_PosedVertices(const ModelRecord& model, ENTITY* entity) {
    const MeshData* const mesh = Model_Mesh(&model);
    if (!mesh) return {};
    if (!entity) return Mesh_BaseVertices(*mesh);
    if (const SkinnedVertices skinned = Bones_Skin(*entity, model); skinned.serial) return skinned.vertices;

    const PoseKey key = FrameKey(*entity);
    const std::span<const FrameVertex> from = Mesh_VertexFrame(*mesh, key.frame).vertices;
    const std::span<const FrameVertex> to = Mesh_VertexFrame(*mesh, key.next_frame).vertices;
    // A whole frame, or the one vertex frame of a model with bones, is returned in place, without
    // a copy.
    if (from.data() == to.data()) return from;

    static std::vector<FrameVertex> blended;
    // The copy brings texture coordinates and links along; below, only position and normal are
    // blended.
    blended.assign(from.begin(), from.end());
    const float fraction = Var_ToFloat(key.fraction);
    for (size_t i = 0; i < blended.size(); ++i) {
        blended[i].position = Vec_Lerp(from[i].position, to[i].position, fraction);
        blended[i].normal = Vec_Lerp(from[i].normal, to[i].normal, fraction);
    }
    return blended;
}

void Model_FrameBounds(ModelRecord& model, int frame) {
    MeshFrame* const measured = Model_Mesh(&model) ? VertexFrameAt(*model.mesh, frame) : nullptr;
    if (!measured) return;
    // Without vertices the start value would remain, so a default box is stored instead.
    Box box = measured->vertices.empty() ? Box{} : kEmptyModelBox;
    for (const FrameVertex& vertex : measured->vertices) Box_AddPoint(box, vertex.position);
    measured->box = (model.flags & kModelPlaced) && model.owner ? UnplacedBox(box, *model.owner) : box;
}

bool Model_FixNormals(MeshData& mesh, int frame) {
    const MeshFrame* const fixed = VertexFrameAt(mesh, frame);
    if (!fixed) return false;
    const std::span<FrameVertex> vertices = fixed->vertices;
    for (FrameVertex& vertex : vertices) vertex.normal = {};
    // These triangles name source vertices, so faces on both sides of a texture seam add to one
    // sum. Each face adds a unit normal, whatever its area.
    for (const MeshTriangle& triangle : mesh.position_triangles) {
        const Vec3 a = vertices[triangle[0]].position;
        const Vec3 normal = Vec_Cross(vertices[triangle[2]].position - a, vertices[triangle[1]].position - a);
        for (uint16_t corner : triangle) vertices[corner].normal += Vec_NormalizeUnit(normal);
    }
    for (FrameVertex& vertex : vertices) {
        // A copy takes its source's normal, which is finished only if the source stands earlier in
        // the array.
        vertex.normal = vertex.source < 0 ? Vec_NormalizeUnit(vertex.normal) : vertices[vertex.source].normal;
    }
    return true;
}

bool Ent_FixNormals(ENTITY& entity, int frame) {
    bool fixed = false;
    for (ModelRecord* part = entity.model; Model_Mesh(part); part = part->next_chunk) {
        MeshData& mesh = *part->mesh;
        // Must precede the new normals: setting the dirty flag raises the revision, and an open
        // lock that is behind it is no longer read back.
        Mesh_TakeBack(*part);
        if (!Model_FixNormals(mesh, &Mesh_VertexFrame(mesh, frame) - mesh.frames.data())) continue;
        part->flags |= kModelVerticesDirty;
        for (DeviceLevel& level : mesh.buffers->levels) level.has_tangents = false;
        fixed = true;
    }
    return fixed;
}

Box Model_GetFrameBox(const ModelRecord& model) {
    if (!Model_Mesh(&model)) return model.box;
    Box box = kEmptyModelBox;
    for (const ModelRecord* part = &model; Model_Mesh(part); part = part->next_chunk) {
        Box_AddPoint(box, part->mesh->frames[0].box.min);
        Box_AddPoint(box, part->mesh->frames[0].box.max);
    }
    return box;
}

Box Ent_GetBounds(const ENTITY& entity) {
    const ModelRecord& model = *entity.model;
    if (!Model_Mesh(&model) || model.next_chunk) return Model_GetFrameBox(model);
    return Mesh_VertexFrame(*model.mesh, Ent_FrameIndex(entity)).box;
}

void Ent_AutoFrame(ENTITY& entity, double ticks) {
    const ModelRecord& model = *entity.model;
    if (!(entity.eflags & EntState::kAutoAnimate) || ev::tex_cycles == 0) return;
    if (!(model.flags & (kModelMesh | kModelSprite)) || model.frame_count < 2) return;

    const double speed =
        Var_ToDouble(ev::tex_cycles) * (model.flags & kModelSprite ? kSpriteCycleSpeed : kModelCycleSpeed);
    // With 4 frames, a product of 4.8 gives 0.8 and FRAME 1.8. A negative TEX_CYCLES runs
    // backwards: -0.5 becomes 3.5 and FRAME 4.5, between the last frame and the first.
    const double played = std::fmod(speed * (entity.phase + ticks), model.frame_count);
    entity.frame = Var_FromFloat(1 + (played < 0 ? played + model.frame_count : played));
    if (entity.bones[0]) Ent_AnimateBones(entity, entity.frame - kVarOne, 0, 0, false);
}

}  // namespace tesmar
