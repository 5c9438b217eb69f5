// Makes and fills the D3DX meshes, and lends their vertices out.
//
// The frames stay the truth. What a script writes into a locked buffer is copied back into them when the lock ends, so
// that collision, the other levels of detail and a mesh that has to be made again all see it.
#include "world/model/mesh_buffers.h"

#include <d3dx9mesh.h>

#include "core/diag/errors.h"
#include "gfx/device/device.h"
#include "platform/com_ptr.h"
#include "world/entity/entity.h"
#include "world/entity/geometry.h"
#include "world/level/level_record.h"
#include "world/model/frames.h"
#include "world/model/mesh_assembly.h"
#include "world/model/mesh_state.h"
#include "world/model/model_memory.h"
#include "world/terrain/terrain_chunks.h"
#include "world/terrain/terrain_grid.h"

namespace tesmar {
namespace {

// Uploads the posed vertices of a model into one device mesh per level of detail, and keeps the
// vertices of level 0 locked between calls while a script writes to them. A level remembers the
// PoseKey of what it holds and is written again when the key differs. Edits come back through
// Mesh_TakeBack, which has to run before the frames are read or the buffer is replaced;
// Mesh_Commit does this for the parts of an entity and then measures them anew. Revisions tell
// which side is newer, the lock or the frames.
bool IsCoarseTerrain(const MeshData& mesh, int lod) { return lod > 0 && mesh.grid.columns > 0; }

int LevelVertexCount(const MeshData& mesh, int lod) {
    // Except for coarse terrain, all levels index the full vertex list; a coarse terrain level has
    // a smaller grid of its own plus its skirt.
    if (!IsCoarseTerrain(mesh, lod)) return mesh.vertex_count;
    const GridSize grid = Terrain_LevelGrid(mesh.grid, lod);
    return grid.columns * grid.rows + Terrain_SkirtSize(grid);
}

/// Empty if the buffer cannot be locked.
std::span<MeshVertex> LockVertices(ID3DXMesh& mesh) {
    void* vertices = nullptr;
    if (FAILED(mesh.LockVertexBuffer(0, &vertices))) return {};
    return {static_cast<MeshVertex*>(vertices), mesh.GetNumVertices()};
}

bool UploadTriangles(ID3DXMesh& device_mesh, const MeshData& mesh, int lod) {
    const std::span<const MeshTriangle> triangles = Mesh_Triangles(mesh, lod);
    void* indices = nullptr;
    if (FAILED(device_mesh.LockIndexBuffer(0, &indices))) {
        Err_Raise(kErrGeneral, "MIB");
        return false;
    }
    std::memcpy(indices, triangles.data(), triangles.size_bytes());
    device_mesh.UnlockIndexBuffer();

    DWORD* attributes = nullptr;
    if (FAILED(device_mesh.LockAttributeBuffer(0, &attributes))) {
        Err_Raise(kErrGeneral, "MAB");
        return false;
    }
    const std::span<const uint32_t> skins =
        mesh.triangle_skins.subspan(Mesh_FirstTriangle(mesh, lod), triangles.size());
    // With a single skin each triangle gets attribute 0, whatever number is stored for it.
    for (uint32_t skin : skins) *attributes++ = mesh.highest_skin > 0 ? skin : 0;
    device_mesh.UnlockAttributeBuffer();
    return true;
}

void WriteVertices(std::span<MeshVertex> out, std::span<const FrameVertex> vertices) {
    for (size_t i = 0; i < std::min(out.size(), vertices.size()); ++i) Vertex_ToDevice(out[i], vertices[i]);
}

void WritePose(std::span<MeshVertex> out, ModelRecord& model, ENTITY* entity, int lod) {
    const std::span<const FrameVertex> vertices = Mesh_PosedVertices(model, entity);
    if (IsCoarseTerrain(*model.mesh, lod))
        return WriteVertices(out, Terrain_LevelVertices(vertices, model.mesh->grid, lod));
    WriteVertices(out, vertices);
    if (model.mesh->bones.empty()) return;
    // Grows the box to hold each pose written; nothing here shrinks it again.
    for (const FrameVertex& vertex : vertices) Box_AddPoint(model.box, vertex.position);
}

void Unlock(MeshBuffers& buffers) {
    // The system copy was never locked on the device, so there is nothing to unlock.
    if (!buffers.locked.empty() && buffers.locked.data() != buffers.system_copy.data()) {
        buffers.levels[0].mesh->UnlockVertexBuffer();
        // Mesh_NoteEdit may have moved the lock's key on. Handing it to the level marks the buffer
        // as up to date, so that its own edits are not uploaded again.
        buffers.levels[0].key = buffers.locked_key;
    }
    buffers.locked = {};
    buffers.script_has_vertices = buffers.script_has_triangles = false;
}

/// An index that a script has left out of range becomes 0.
void TakeBackTriangles(MeshData& mesh) {
    for (int lod = 0; lod <= mesh.highest_lod; ++lod) {
        const int vertex_count = LevelVertexCount(mesh, lod);
        for (MeshTriangle& triangle : Mesh_Triangles(mesh, lod)) {
            std::ranges::replace_if(
                triangle, [&](int corner) { return corner >= vertex_count; }, 0);
        }
    }
    // Level meshes number subsets and other meshes skins; the larger count covers either.
    const size_t skin_count = std::max(mesh.skins.size(), mesh.subsets.size());
    std::ranges::replace_if(
        mesh.triangle_skins, [&](uint32_t skin) { return skin >= skin_count; }, 0);
    // Only now are the corners within range, and this uses them to index the vertices.
    Mesh_FindPositionTriangles(mesh);

    for (int lod = 0; lod <= mesh.highest_lod; ++lod) {
        const DeviceLevel& level = mesh.buffers->levels[lod];
        // Levels not made yet get their triangles in Mesh_Get.
        if (level.mesh && !level.foreign) UploadTriangles(*level.mesh, mesh, lod);
    }
}

void MeasureEditedPart(ModelRecord& part, int frame) {
    const MeshData& mesh = *part.mesh;
    Model_FrameBounds(part, &Mesh_VertexFrame(mesh, frame) - mesh.frames.data());
    part.box = part.flags & kModelPlaced ? Terrain_PlacedBox(part) : mesh.frames[0].box;
}

}  // namespace

ID3DXMesh* Mesh_Get(ModelRecord& model, int lod) {
    MeshData* const mesh = Model_Mesh(&model);
    if (!mesh) return nullptr;
    lod = std::clamp(lod, 0, mesh->highest_lod);
    DeviceLevel& level = mesh->buffers->levels[lod];
    if (level.mesh || !D3D_HasDevice()) return level.mesh;

    auto created =
        ComPtr<ID3DXMesh>::Adopt(Mesh_CreateFVF(mesh->triangle_counts[lod], LevelVertexCount(*mesh, lod), false));
    // Until Detach the ComPtr owns the mesh and releases it on an early return.
    if (!created || !UploadTriangles(*created, *mesh, lod)) return nullptr;
    const std::span<MeshVertex> vertices = LockVertices(*created);
    if (vertices.empty()) return nullptr;
    // WriteVertices stops at the shorter list, so what it does not reach is zero.
    std::ranges::fill(vertices, MeshVertex{});
    WritePose(vertices, model, nullptr, lod);
    created->UnlockVertexBuffer();
    // The key is that of no entity, matching the pose just written; an entity in another pose
    // finds it stale.
    level = {.mesh = created.Detach(), .key = Mesh_PoseKey(model, nullptr)};
    return level.mesh;
}

ID3DXMesh* Mesh_Held(const ModelRecord& model, int lod) {
    const MeshData* const mesh = Model_Mesh(&model);
    return mesh ? mesh->buffers->levels[std::clamp(lod, 0, mesh->highest_lod)].mesh : nullptr;
}

MeshUpdate Mesh_UpdateVertices(ModelRecord& model, ENTITY* entity, int lod, bool tangents) {
    if (!Model_Mesh(&model)) return {};
    // Ends any lock and saves its edits before the buffer is overwritten, and before the key is
    // made, since an edit raises the revision.
    Mesh_TakeBack(model);
    lod = std::clamp(lod, 0, model.mesh->highest_lod);
    DeviceLevel& level = model.mesh->buffers->levels[lod];
    const bool is_new = !level.mesh;
    if (!Mesh_Get(model, lod)) return {};

    const PoseKey key = Mesh_PoseKey(model, entity);
    const bool stale = key != level.key && !level.foreign;
    tangents = tangents && !level.has_tangents;
    if (!stale && !tangents) return {level.mesh, is_new};

    const std::span<MeshVertex> vertices = LockVertices(*level.mesh);
    // The key stays as it was, so the next call tries again.
    if (vertices.empty()) return {level.mesh, false};
    if (stale) WritePose(vertices, model, entity, lod);
    if (tangents) Mesh_ComputeTangents(level.mesh, vertices.data());
    level.mesh->UnlockVertexBuffer();
    level.key = key;
    level.has_tangents |= tangents;
    if (entity) entity->eflags |= tangents ? EntState::kMeshChanged | EntState::kWantsTangents : EntState::kMeshChanged;
    return {level.mesh, true};
}

bool Ent_PrepareMesh(ENTITY& entity, ModelRecord* model) {
    return Mesh_UpdateVertices(model ? *model : *entity.model, &entity, 0, false).changed;
}

LockedMesh Mesh_LockBuffers(ModelRecord& model, ENTITY* entity) {
    MeshData* const mesh = Model_Mesh(&model);
    if (!mesh) return {};
    MeshBuffers& buffers = *mesh->buffers;
    if (buffers.locked.empty()) {
        ID3DXMesh* const device_mesh = entity ? Mesh_UpdateVertices(model, entity, 0, false).mesh : Mesh_Get(model, 0);
        if (device_mesh) buffers.locked = LockVertices(*device_mesh);
        buffers.locked_key = buffers.levels[0].key;
        if (buffers.locked.empty()) {
            // A clone without frames of its own shares these buffers with its source. The copy is
            // allocated for the source, so that it does not go with the clone.
            const ModelRecord* const lender = model.flags & kModelOwnFrames ? nullptr : Model_CloneSource(model);
            if (buffers.system_copy.empty()) {
                buffers.system_copy = Model_AllocArray<MeshVertex>(lender ? *lender : model, mesh->vertex_count);
            }
            buffers.locked = buffers.system_copy;
            buffers.locked_key = {};
        }
        // An open lock is handed out again as it is, until the frames have moved on; then it is
        // filled anew.
        if (buffers.locked_key.revision != Mesh_Revision(model)) {
            WritePose(buffers.locked, model, entity, 0);
            buffers.locked_key = Mesh_PoseKey(model, entity);
        }
    }
    return {buffers.locked, Mesh_Triangles(*mesh), mesh->triangle_skins.first(mesh->triangle_counts[0])};
}

void Mesh_UnlockBuffers(ModelRecord& model) {
    MeshData* const mesh = Model_Mesh(&model);
    if (mesh && !mesh->buffers->script_has_vertices) Unlock(*mesh->buffers);
}

std::span<MeshVertex> Mesh_LockVerticesForScript(ENTITY& entity, ModelRecord& part) {
    MeshBuffers& buffers = *part.mesh->buffers;
    // Drops a lock that is older than the frames. One of the same revision is kept, with whatever
    // the script has written so far.
    if (buffers.locked_key.revision != Mesh_Revision(part)) Mesh_TakeBack(part);
    const std::span<MeshVertex> vertices = Mesh_LockBuffers(part, &entity).vertices;
    buffers.script_has_vertices = true;
    // Marked on the entity's own record, not the part, because Mesh_Commit looks there first.
    entity.model->flags |= kModelLocked;
    return vertices;
}

LockedMesh Ent_LockForScript(ENTITY& entity, int n, int lod) {
    ModelRecord* const part = Model_Part(*entity.model, n);
    if (!part) return {};
    MeshData& mesh = *part->mesh;
    const std::span<MeshVertex> vertices = Mesh_LockVerticesForScript(entity, *part);
    mesh.buffers->script_has_triangles = true;
    // A level that does not exist still locks the vertices but yields no triangles.
    if (lod < 0 || lod > mesh.highest_lod) return {vertices, {}, {}};
    return {vertices, Mesh_Triangles(mesh, lod),
            mesh.triangle_skins.subspan(Mesh_FirstTriangle(mesh, lod), mesh.triangle_counts[lod])};
}

bool Mesh_StoreVertex(MeshData& mesh, int index, const MeshVertex& vertex) {
    FrameVertex& base = Mesh_BaseVertices(mesh)[index];
    const FrameVertex before = base;
    // The device vertices of other meshes may hold a blended or skinned pose, so their positions
    // and normals are not taken over.
    if (Mesh_IsStatic(mesh)) {
        base.position = Vec_SwapYZ(vertex.position);
        base.normal = Vec_SwapYZ(vertex.normal);
    }
    for (const MeshFrame& frame : mesh.frames) {
        if (frame.vertices.empty()) continue;
        FrameVertex& stored = frame.vertices[index];
        std::tie(stored.u, stored.v, stored.u2, stored.v2) = std::tie(vertex.u, vertex.v, vertex.u2, vertex.v2);
        // True after the first frame if nothing differs, so untouched vertices cost one frame
        // instead of all.
        if (std::memcmp(&before, &base, sizeof base) == 0) return false;
    }
    return true;
}

void Mesh_NoteEdit(ModelRecord& model) {
    MeshBuffers& buffers = *model.mesh->buffers;
    // Asked before the revision rises. With both at 7, lock and buffers move to 8 and the lock
    // stays current; a lock at 6 stays at 6 and is not read back.
    const bool lock_is_current = !buffers.locked.empty() && buffers.locked_key.revision == Mesh_Revision(model);
    ++buffers.revision;
    if (lock_is_current) buffers.locked_key.revision = buffers.revision;
    model.flags |= kModelEdited;
}

void Mesh_TakeBack(ModelRecord& model) {
    MeshData& mesh = *model.mesh;
    MeshBuffers& buffers = *mesh.buffers;
    // If the frames were changed behind the lock, as the waves of a water surface do, the buffer is the older.
    if (buffers.script_has_vertices && buffers.locked_key.revision == Mesh_Revision(model)) {
        bool changed = false;
        // The operator |= evaluates its right side each time; a short-circuiting || would stop
        // storing at the first change.
        for (size_t i = 0; i < buffers.locked.size(); ++i) changed |= Mesh_StoreVertex(mesh, i, buffers.locked[i]);
        if (changed) Mesh_NoteEdit(model);
    }
    if (buffers.script_has_triangles) TakeBackTriangles(mesh);
    Unlock(buffers);
}

void Mesh_Commit(ENTITY& entity) {
    if (!(entity.model->flags & (kModelLocked | kModelEdited))) return;
    bool edited = false;
    for (ModelRecord* part = Model_Part(*entity.model, 0); Model_Mesh(part); part = part->next_chunk) {
        Mesh_TakeBack(*part);
        // The flag may come from an earlier Mesh_TakeBack, so a part is measured here even if its
        // lock has already ended.
        if (!(part->flags & kModelEdited)) continue;
        MeasureEditedPart(*part, Ent_FrameIndex(entity));
        part->flags &= ~kModelEdited;
        edited = true;
    }
    entity.model->flags &= ~(kModelLocked | kModelEdited);
    if (edited) Ent_UpdateBounds(entity);
}

ModelRecord* Model_Part(ModelRecord& model, int n) {
    // With a single mesh n is ignored. The null of a bad n passes through the check at the end.
    ModelRecord* part = &model;
    if ((model.flags & kModelLevel) && model.level) {
        part = n >= 0 && n < std::ssize(model.level->meshes) ? model.level->meshes[n] : nullptr;
    } else if (model.next_chunk) {
        part = Ent_ChainNth(&model, n);
    }
    return Model_Mesh(part) ? part : nullptr;
}

ID3DXMesh* Ent_MeshQuery(ENTITY& entity, int n, int lod) {
    ModelRecord* const part = Model_Part(*entity.model, n);
    if (!part) return nullptr;
    // An update would end the lock under a script that is still writing.
    return part->mesh->buffers->script_has_vertices ? Mesh_Get(*part, lod)
                                                    : Mesh_UpdateVertices(*part, &entity, lod, false).mesh;
}

void Mesh_ReleaseDeviceMeshes(ModelRecord& model) {
    if (!Model_Mesh(&model)) return;
    // The edits must reach the frames first: Mesh_Get makes the next device mesh from them.
    Mesh_TakeBack(model);
    for (DeviceLevel& level : model.mesh->buffers->levels) {
        ReleaseAndClear(level.mesh);
        level = {};
    }
}

}  // namespace tesmar
