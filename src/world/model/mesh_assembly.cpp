// Allocates, names and finishes meshes.
#include "world/model/mesh_assembly.h"

#include "base/text.h"
#include "core/diag/errors.h"
#include "world/model/frames.h"
#include "world/model/mesh_state.h"
#include "world/model/model_memory.h"

namespace tesmar {

// Takes a mesh from a size check to a usable record. Corners are 16-bit, so the check comes first;
// Mesh_Create then allocates the lists, the caller fills in vertices and triangles, and
// Mesh_Finish derives what depends on them. A step that fails leaves the record without the mesh,
// as the pointer is stored only in Mesh_Finish.
bool Mesh_CheckSize(const ModelRecord& model, uint64_t vertex_count, uint64_t triangle_count) {
    if (vertex_count <= kMaxMeshElements && triangle_count <= kMaxMeshElements) return true;
    Err_Raise(kErrBadMeshSize, model.file_name);
    return false;
}

MeshData* Mesh_Create(const ModelRecord& model, size_t vertex_count, size_t frame_count,
                      std::span<const size_t> triangle_counts) {
    MeshData* const mesh = Model_AllocArray<MeshData>(model, 1).data();
    if (!mesh) return nullptr;
    mesh->vertex_count = mesh->source_vertex_count = vertex_count;
    mesh->highest_lod = triangle_counts.size() - 1;
    std::copy(triangle_counts.begin(), triangle_counts.end(), mesh->triangle_counts);

    // The levels lie one after another in one list, so the start of the level past the last is the
    // total: counts of 100, 40 and 10 give 150.
    const size_t all_triangles = Mesh_FirstTriangle(*mesh, triangle_counts.size());
    mesh->triangles = Model_AllocArray<MeshTriangle>(model, all_triangles);
    mesh->triangle_skins = Model_AllocArray<uint32_t>(model, all_triangles);
    mesh->position_triangles = Model_AllocArray<MeshTriangle>(model, triangle_counts[0]);
    mesh->buffers = Model_AllocArray<MeshBuffers>(model, 1).data();
    mesh->frames = Model_AllocArray<MeshFrame>(model, frame_count);
    if (Engine_Aborting()) return nullptr;

    mesh->buffers->revision = 1;
    mesh->frames[0].vertices = Model_AllocArray<FrameVertex>(model, vertex_count);
    for (FrameVertex& vertex : mesh->frames[0].vertices) vertex.bone = vertex.source = vertex.next_copy = -1;
    return Engine_Aborting() ? nullptr : mesh;
}

void Mesh_SetFrameName(MeshData& mesh, size_t frame, std::string_view name) {
    MeshFrame& named = mesh.frames[frame];
    Str_Copy(named.name, name);
    named.animation_start = frame + 1;
    if (frame == 0) return;
    const MeshFrame& previous = mesh.frames[frame - 1];
    // Compares with the previous frame, so names must be set in ascending order: equal names at
    // entries 4, 5 and 6 all start at 5.
    if (Str_EqualNoCase(Str_ControlToBlank(named.name), Str_ControlToBlank(previous.name))) {
        named.animation_start = previous.animation_start;
    }
}

void Mesh_FindPositionTriangles(MeshData& mesh) {
    const std::span<const FrameVertex> vertices = Mesh_BaseVertices(mesh);
    for (size_t i = 0; i < mesh.position_triangles.size(); ++i) {
        mesh.position_triangles[i] = mesh.triangles[i];
        for (uint16_t& corner : mesh.position_triangles[i]) {
            // If vertex 12 is a copy of 5, triangle 12, 3, 4 becomes 5, 3, 4.
            if (vertices[corner].source >= 0) corner = vertices[corner].source;
        }
    }
}

void Mesh_Finish(ModelRecord& model, MeshData& mesh, uint32_t kind, bool compute_normals) {
    // Model_FrameBounds finds the mesh through the record, so it is attached before the loop.
    model.mesh = &mesh;
    model.flags |= kind;
    Mesh_FindPositionTriangles(mesh);
    for (size_t frame = 0; frame < mesh.frames.size(); ++frame) {
        // Bone frames have no vertices to measure and keep this box; entry 0 is measured first.
        mesh.frames[frame].box = mesh.frames[0].box;
        Model_FrameBounds(model, frame);
        if (compute_normals) Model_FixNormals(mesh, frame);
    }
    model.box = mesh.frames[0].box;
    model.frame_count = std::max<int>(1, mesh.frames.size() - (mesh.bones.empty() ? 0 : 1));
}

}  // namespace tesmar
