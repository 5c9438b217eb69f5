// Level meshes: one static frame, whose normals the file leaves to the engine.
#include "world/model/level_mesh.h"

#include <map>
#include <vector>

#include "core/state.h"
#include "world/model/mesh_assembly.h"
#include "world/model/model_memory.h"
#include "world/model/model_table.h"

namespace tesmar {
namespace {

/// Gives all vertices that round to the same whole coordinates the mean of their normals.
void SmoothAcrossSeams(std::span<FrameVertex> vertices) {
    using Place = std::array<int32_t, 3>;
    // Halves decide the place: x = 9.6 and x = 10.4 both go to 10, while 10.6 goes to 11.
    const auto place_of = [](Vec3 at) {
        return Place{Int_Truncate(std::round(at.x)), Int_Truncate(std::round(at.y)), Int_Truncate(std::round(at.z))};
    };
    std::map<Place, Vec3> sums;
    for (const FrameVertex& vertex : vertices) sums[place_of(vertex.position)] += vertex.normal;
    for (FrameVertex& vertex : vertices) {
        // The sum is normalized, which has the direction of the mean. Normals that cancel out
        // leave no length, and the vertex keeps its own.
        Vec3 mean = sums[place_of(vertex.position)];
        if (Vec_Normalize(mean) > 0) vertex.normal = mean;
    }
}

}  // namespace

ModelRecord* Model_AddLevelMesh(std::string_view level_name, const LevelMeshSource& source) {
    ModelRecord* const model = Model_Add(level_name);
    if (!model || !Mesh_CheckSize(*model, source.vertices.size(), source.triangles.size())) return nullptr;
    MeshData* const mesh = Mesh_Create(*model, source.vertices.size(), 1, std::array{source.triangles.size()});
    if (!mesh) return nullptr;

    const std::span<FrameVertex> vertices = Mesh_BaseVertices(*mesh);
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = source.vertices[i];
        // Without copies, the position triangles equal the triangles; vertices that meet at a seam
        // are joined by place instead, in SmoothAcrossSeams.
        vertices[i].bone = vertices[i].source = vertices[i].next_copy = -1;
    }
    std::copy(source.triangles.begin(), source.triangles.end(), mesh->triangles.begin());
    // Reads one subset number per triangle, so triangle_subsets must be at least as long as
    // triangles.
    std::copy_n(source.triangle_subsets.begin(), source.triangles.size(), mesh->triangle_skins.begin());
    mesh->subsets = Model_CopyArray(*model, source.subsets);
    // Three subsets give 2, none gives -1.
    mesh->highest_skin = std::min<int>(source.subsets.size(), INT16_MAX) - 1;
    if (Engine_Aborting()) return nullptr;

    Mesh_Finish(*model, *mesh, kModelMesh | kModelLevelMesh | kModelLightmapped, true);
    const auto is_smooth = [](const LevelSubset& subset) { return subset.flags & kSubsetSmooth; };
    // Has to follow Mesh_Finish, which computes the normals that are averaged here. One smooth
    // subset is enough to smooth the whole mesh.
    if (std::any_of(source.subsets.begin(), source.subsets.end(), is_smooth)) SmoothAcrossSeams(vertices);
    model->flags &= ~kModelNotLoaded;
    return model;
}

}  // namespace tesmar
