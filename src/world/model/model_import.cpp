// Lays an imported model out as mesh data.
#include "world/model/model_import.h"

#include <vector>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "world/model/bones.h"
#include "world/model/mesh_assembly.h"
#include "world/model/model_memory.h"

namespace tesmar {
namespace {

/// A frame that moves no vertex takes 24 bytes in a file and a whole vertex array here.
constexpr uint64_t kMostFrameBytes = 1 << 30;
constexpr float kLeastWeight = 0.0001f;
constexpr int kMostLayerSkins = 4;

/// The frames of the file that get an entry of their own in the frame table, after the base frame.
std::vector<const ImportedFrame*> ChooseFrames(const ImportedModel& source) {
    // The pointers lead into `source`, which must outlive the result. A first frame without moved
    // vertices or transforms gets no entry, and BuildMesh gives its name to the base frame
    // instead. Once a bone frame has been chosen, later vertex frames are dropped, so in the
    // result they can only stand before the first bone frame.
    std::vector<const ImportedFrame*> chosen;
    for (const ImportedFrame& frame : source.frames) {
        const bool only_names_base = &frame == &source.frames[0] && frame.vertices.empty();
        const bool follows_bones = !chosen.empty() && !chosen.back()->transforms.empty();
        if (!frame.transforms.empty() || !(only_names_base || follows_bones)) chosen.push_back(&frame);
    }
    return chosen;
}

/// A bone transform for vertices that are `unit` times as large: only its move grows.
Mat4 InUnit(Mat4 transform, float unit) {
    // Row 3 holds the move. The rotation part stays, because scaling a point before or after it
    // gives the same result.
    for (int column = 0; column < 3; ++column) transform.m[3][column] *= unit;
    return transform;
}

void StoreBones(const ModelRecord& model, MeshData& mesh, const ImportedModel& source) {
    mesh.bones = Model_AllocArray<MeshBone>(model, source.bones.size());
    for (size_t i = 0; i < mesh.bones.size(); ++i) {
        mesh.bones[i] = {source.bones[i].offset * source.unit, source.bones[i].parent, {}};
        Str_Copy(mesh.bones[i].name, source.bones[i].name);
    }
}

void StoreTriangles(MeshData& mesh, const ImportedModel& source) {
    // `next` runs on across the lists, so level 0 comes first and each detail level follows
    // directly, in the order of the counts that BuildMesh gave to Mesh_Create.
    size_t next = 0;
    const auto store = [&](const std::vector<ImportedTriangle>& triangles) {
        for (const ImportedTriangle& triangle : triangles) {
            std::copy_n(triangle.corners.begin(), 3, mesh.triangles[next].begin());
            mesh.triangle_skins[next++] = triangle.skin;
        }
    };
    store(source.triangles);
    for (const std::vector<ImportedTriangle>& list : source.detail_lists) store(list);
}

/// A skin that no triangle lies on, between skins that are used, is a texture layer of the subset before it.
void MarkUsedSkins(MeshData& mesh, const ImportedModel& source) {
    for (const ImportedTriangle& triangle : source.triangles) {
        // Keeps the index below within `skins` and the number within the int16_t of
        // `highest_skin`.
        if (triangle.skin >= std::min<size_t>(mesh.skins.size(), INT16_MAX)) continue;
        mesh.highest_skin = std::max<int16_t>(mesh.highest_skin, triangle.skin);
        if (BMAP* const skin = mesh.skins[triangle.skin]) skin->flags |= kBmapSubsetSkin;
    }
    // With triangles on skins 0 and 3 only, the highest is 3, skins 1 and 2 are unmarked, and the
    // count ends at 3. The highest skin itself is in use and so is never taken for a layer.
    for (int layer = 1; layer < std::min<int>(mesh.highest_skin, kMostLayerSkins); ++layer) {
        if (mesh.skins[layer] && !(mesh.skins[layer]->flags & kBmapSubsetSkin)) mesh.layer_skin_count = layer + 1;
    }
}

void StoreVertices(ModelRecord& model, MeshData& mesh, const ImportedModel& source) {
    // A skin fills only the top left of its texture, whose sides are powers of two.
    TexCoord scale = {1, 1};
    if (const BMAP* skin = Mesh_ReferenceSkin(mesh)) {
        // A skin 100 texels wide in a texture of 128 gives 0.78125, so a u of 1 ends at the skin's
        // edge and not in the unused part.
        scale = {float(skin->width) / NextPow2(skin->width), float(skin->height) / NextPow2(skin->height)};
    }
    mesh.source_vertex_count = source.source_vertex_count;
    const std::span<FrameVertex> vertices = Mesh_BaseVertices(mesh);

    // Backwards, so that each copy can put itself at the head of its chain.
    for (int i = mesh.vertex_count - 1; i >= 0; --i) {
        const ImportedVertex& imported = source.vertices[i];
        FrameVertex& vertex = vertices[i];
        vertex.position = imported.position * source.unit;
        vertex.normal = imported.normal;
        vertex.u = vertex.u2 = imported.tex_coords[0].u * scale.u;
        vertex.v = vertex.v2 = imported.tex_coords[0].v * scale.v;
        // A second pair of exactly 0, 0 counts as absent, and the vertex keeps its first pair in
        // both sets. A real second pair is stored without the skin's scale, and one such vertex is
        // enough to flag the whole model.
        if (imported.tex_coords[1] != TexCoord{}) {
            vertex.u2 = imported.tex_coords[1].u;
            vertex.v2 = imported.tex_coords[1].v;
            model.flags |= kModelLightmapped;
        }
        vertex.bone = imported.bone;
        vertex.source = imported.source;
        // If 5 and 7 are copies of 2, then 7 takes over the -1 of vertex 2, and 5 takes over the
        // 7, which leaves the chain 2, 5, 7. StoreFrame walks it.
        if (vertex.source >= 0) vertex.next_copy = std::exchange(vertices[vertex.source].next_copy, i);
    }
}

void StoreFrame(const ModelRecord& model, const MeshData& mesh, MeshFrame& frame, const ImportedFrame& source,
                float unit) {
    if (!source.transforms.empty()) {
        frame.transforms = Model_AllocArray<BoneTransform>(model, source.transforms.size());
        for (size_t i = 0; i < frame.transforms.size(); ++i) {
            frame.transforms[i] = {static_cast<int32_t>(source.transforms[i].bone),
                                   InUnit(source.transforms[i].matrix, unit)};
        }
        return;
    }
    // Starting from the base frame supplies the texture coordinates, the copy chains and every
    // vertex that the file doesn't list as moved.
    frame.vertices = Model_CopyArray(model, Mesh_BaseVertices(mesh));
    if (frame.vertices.empty()) return;
    for (const MovedVertex& moved : source.vertices) {
        // Copies share the place and normal of their source, so the whole chain has to change
        // together or the mesh would tear at texture seams.
        for (int32_t i = moved.index; i >= 0; i = frame.vertices[i].next_copy) {
            frame.vertices[i].position = moved.position;
            frame.vertices[i].normal = moved.normal;
        }
    }
}

void InsertWeight(VertexWeights& slots, const ImportedWeight& weight) {
    // Keeps the slots sorted, heaviest first, by moving lighter ones down. Adding 0.4 to 0.5, 0.3,
    // 0, 0 gives 0.5, 0.4, 0.3, 0. With four slots taken, the lightest of the five weights falls
    // out.
    for (int slot = kMaxBoneWeights - 1; slot >= 0 && slots.weights[slot] <= weight.weight; --slot) {
        if (slot + 1 < kMaxBoneWeights) {
            slots.weights[slot + 1] = slots.weights[slot];
            slots.bones[slot + 1] = slots.bones[slot];
        }
        slots.weights[slot] = weight.weight;
        slots.bones[slot] = weight.bone;
    }
}

void StoreWeights(const ModelRecord& model, MeshData& mesh, const ImportedModel& source) {
    mesh.weights = Model_AllocArray<VertexWeights>(model, mesh.source_vertex_count);
    if (mesh.weights.empty()) return;
    for (const ImportedWeight& weight : source.weights) InsertWeight(mesh.weights[weight.vertex], weight);

    for (size_t i = 0; i < mesh.weights.size(); ++i) {
        // Only the weights in use are made to sum to 1. With two in use, 0.5, 0.3, 0.2 becomes
        // 0.625, 0.375, and the third stays 0.2.
        const std::span<float> used(mesh.weights[i].weights, Bones_WeightCount());
        float sum = 0;
        for (float weight : used) sum += weight;
        if (sum > kLeastWeight) {
            for (float& weight : used) weight /= sum;
        } else {
            // Without usable weights the division would blow up, so the vertex follows its single
            // bone fully, or bone 0 if it has none.
            mesh.weights[i] = {{1}, {std::max(source.vertices[i].bone, 0)}};
        }
    }
}

bool BuildMesh(ModelRecord& model, const ImportedModel& source, std::span<const ImportedFrame* const> frames) {
    std::vector<size_t> triangle_counts = {source.triangles.size()};
    for (const std::vector<ImportedTriangle>& list : source.detail_lists) triangle_counts.push_back(list.size());
    // The size limit holds for each level by itself, so the largest one is checked and not their
    // sum.
    const size_t most_triangles = *std::max_element(triangle_counts.begin(), triangle_counts.end());
    if (!Mesh_CheckSize(model, source.vertices.size(), most_triangles)) return false;

    MeshData* const mesh = Mesh_Create(model, source.vertices.size(), frames.size() + 1, triangle_counts);
    // The skins have to be there before MarkUsedSkins flags them and StoreVertices takes its
    // texture scale from one.
    if (!mesh || !Mesh_LoadSkins(model, *mesh, source.skins)) return false;
    StoreBones(model, *mesh, source);
    StoreTriangles(*mesh, source);
    MarkUsedSkins(*mesh, source);
    Mesh_PrepareSkins(model, *mesh);
    StoreVertices(model, *mesh, source);

    const bool base_is_named = !source.frames.empty() && (frames.empty() || frames[0] != &source.frames[0]);
    Mesh_SetFrameName(*mesh, 0, base_is_named ? std::string_view(source.frames[0].name) : "_base");
    // Has to come after StoreVertices, since each vertex frame begins as a copy of the base. Entry
    // 0 is that base, hence the shift by one.
    for (size_t i = 0; i < frames.size() && !Engine_Aborting(); ++i) {
        StoreFrame(model, *mesh, mesh->frames[i + 1], *frames[i], source.unit);
        Mesh_SetFrameName(*mesh, i + 1, frames[i]->name);
    }
    // Needs the source vertex count that StoreVertices has set. If no more than one bone is
    // allowed, `weights` stays empty and each vertex follows its own `bone`.
    if (!source.weights.empty() && ev::max_bones > kVarOne) StoreWeights(model, *mesh, source);
    if (Engine_Aborting()) return false;

    Mesh_Finish(model, *mesh, kModelMesh, !source.has_normals);
    return true;
}

}  // namespace

// A file that can't be read and one whose frames would grow too large both end in kErrBadModel.
// When BuildMesh fails, its false is passed on without that error.
bool Model_Import(ModelRecord& model, ByteSpan file) {
    if (const std::optional<ImportedModel> source = ImportModel(file)) {
        const std::vector<const ImportedFrame*> frames = ChooseFrames(*source);
        const uint64_t vertex_frames = std::count_if(
            frames.begin(), frames.end(), [](const ImportedFrame* frame) { return frame->transforms.empty(); });
        // Checked before anything is allocated, and in 64 bits so that the product isn't cut
        // short. At 56 bytes a vertex, 10,000 vertices allow 1917 vertex frames. Bone frames don't
        // count, as they hold no vertices.
        if (vertex_frames * source->vertices.size() * sizeof(FrameVertex) <= kMostFrameBytes) {
            return BuildMesh(model, *source, frames);
        }
    }
    Err_Raise(kErrBadModel, model.file_name);
    return false;
}

}  // namespace tesmar
