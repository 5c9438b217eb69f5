// Puts a mesh that a script has made in the place of a model's.
#include <d3dx9mesh.h>

#include <vector>

#include "platform/com_ptr.h"
#include "world/entity/entity.h"
#include "world/entity/geometry.h"
#include "world/model/frames.h"
#include "world/model/mesh_assembly.h"
#include "world/model/mesh_buffers.h"
#include "world/model/mesh_state.h"
#include "world/model/model_table.h"
#include "world/terrain/terrain_chunks.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

struct MeshContents {
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;
    std::vector<uint32_t> skins;
};

/// Nothing for a mesh in another format, one that cannot be read, and one with an index out of range.
std::optional<MeshContents> ReadContents(ID3DXMesh& mesh) {
    const DWORD vertex_count = mesh.GetNumVertices();
    const DWORD triangle_count = mesh.GetNumFaces();
    if (mesh.GetFVF() != kMeshVertexFormat || (mesh.GetOptions() & D3DXMESH_32BIT)) return std::nullopt;
    if (vertex_count > kMaxMeshElements || triangle_count > kMaxMeshElements) return std::nullopt;

    MeshContents contents;
    void* data = nullptr;
    if (FAILED(mesh.LockVertexBuffer(D3DLOCK_READONLY, &data))) return std::nullopt;
    contents.vertices.assign(static_cast<MeshVertex*>(data), static_cast<MeshVertex*>(data) + vertex_count);
    mesh.UnlockVertexBuffer();

    if (FAILED(mesh.LockIndexBuffer(D3DLOCK_READONLY, &data))) return std::nullopt;
    contents.triangles.assign(static_cast<MeshTriangle*>(data), static_cast<MeshTriangle*>(data) + triangle_count);
    mesh.UnlockIndexBuffer();

    DWORD* attributes = nullptr;
    if (FAILED(mesh.LockAttributeBuffer(D3DLOCK_READONLY, &attributes))) return std::nullopt;
    contents.skins.assign(attributes, attributes + triangle_count);
    mesh.UnlockAttributeBuffer();

    for (const MeshTriangle& triangle : contents.triangles) {
        if (std::ranges::max(triangle) >= vertex_count) return std::nullopt;
    }
    return contents;
}

/// A terrain is found by its grid, so it can take only a mesh of the same counts.
bool FitsGrid(const MeshData& mesh, const MeshContents& contents) {
    return mesh.grid.columns == 0 || (std::ssize(contents.vertices) == mesh.vertex_count &&
                                      std::ssize(contents.triangles) == mesh.triangle_counts[0]);
}

/// Whether the mesh's own arrays can take the contents, so that replacing a mesh every frame costs no memory.
bool CanReuse(const ModelRecord& model, const MeshContents& contents) {
    const MeshData& mesh = *model.mesh;
    return !(model.flags & kModelClone) && Mesh_IsStatic(mesh) && mesh.highest_lod == 0 &&
           mesh.source_vertex_count == mesh.vertex_count && std::ssize(contents.vertices) == mesh.vertex_count &&
           std::ssize(contents.triangles) == mesh.triangle_counts[0];
}

/// New geometry for the same skins. The old is left as it is, for the clones that share it.
MeshData* NewGeometry(const ModelRecord& model, const MeshContents& contents) {
    MeshData* const fresh = Mesh_Create(model, contents.vertices.size(), 1, std::array{contents.triangles.size()});
    if (!fresh) return nullptr;
    const MeshData& old = *model.mesh;
    fresh->skins = old.skins;
    fresh->skin_materials = old.skin_materials;
    fresh->highest_skin = old.highest_skin;
    fresh->layer_skin_count = old.layer_skin_count;
    fresh->subsets = old.subsets;
    fresh->grid = old.grid;
    fresh->whole_grid = old.whole_grid;
    fresh->decals = old.decals;
    return fresh;
}

bool ReplaceGeometry(ModelRecord& model, const MeshContents& contents) {
    if (!FitsGrid(*model.mesh, contents)) return false;
    MeshData* const mesh = CanReuse(model, contents) ? model.mesh : NewGeometry(model, contents);
    if (!mesh) return false;
    Mesh_ReleaseDeviceMeshes(model);

    for (int i = 0; i < mesh->vertex_count; ++i) Mesh_StoreVertex(*mesh, i, contents.vertices[i]);
    std::ranges::copy(contents.triangles, mesh->triangles.begin());
    std::ranges::transform(contents.skins, mesh->triangle_skins.begin(),
                           [&](uint32_t skin) { return int64_t{skin} <= mesh->highest_skin ? skin : 0; });
    Mesh_Finish(model, *mesh, model.flags & kModelClone ? kModelOwnFrames : 0u, false);
    if (model.flags & kModelPlaced) model.box = Terrain_PlacedBox(model);
    ++mesh->buffers->revision;
    return true;
}

}  // namespace

bool Ent_SetMesh(ENTITY& entity, ID3DXMesh* mesh, int n, int lod) {
    ModelRecord* const part = Model_Part(*entity.model, n);
    if (!part || !mesh || lod < 0 || lod > part->mesh->highest_lod) return false;
    Mesh_TakeBack(*part);
    const std::optional<MeshContents> contents = ReadContents(*mesh);
    if (!contents) return false;

    // A mesh that a model lent out, to this entity or to another, brings no reference of its own: the new holder takes
    // one, and each lets go of its own. A script's own mesh brings the reference that the script made it with.
    const bool lent = Model_HoldsMesh(mesh);
    auto reference = ComPtr<ID3DXMesh>::Share(mesh);
    if (lod == 0 && !ReplaceGeometry(*part, *contents)) return false;
    if (!lent) mesh->Release();

    DeviceLevel& level = part->mesh->buffers->levels[lod];
    ReleaseAndClear(level.mesh);
    level = {.mesh = reference.Detach(), .key = Mesh_PoseKey(*part, nullptr), .foreign = lod > 0};
    if (lod == 0) {
        Ent_UpdateBounds(entity);
        world_hooks.collision.update_shape(entity, Ent_FrameIndex(entity));
    }
    return true;
}

}  // namespace tesmar
