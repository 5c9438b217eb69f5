// Clones lie on the heap and end with their entity, or, if PRELOAD_MODE says so, in the table and the level arena.
#include "world/model/clones.h"

#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "world/entity/entity.h"
#include "world/model/mesh_buffers.h"
#include "world/model/mesh_state.h"
#include "world/model/model_memory.h"
#include "world/model/model_table.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Privacy comes in two steps: Ent_CloneModel copies the record, the MeshData struct and its skin
// lists, while the struct's other pointers still lead to the source's geometry, and Ent_CloneMesh
// builds on that to copy frames, triangles and buffers. A new copy is put to use only once its
// allocations have succeeded. The clone remembers its source, and Ent_FreeClone follows that link
// back before it gives the memory up.
constexpr var kPreloadClonesInArena = Var_FromInt(8);

/// While it lives, what is allocated for the clone comes from where PRELOAD_MODE wants it.
class CloneMemory {
public:
    explicit CloneMemory(ModelRecord& clone) : clone_(clone) {
        if (ev::preload_mode & kPreloadClonesInArena) clone_.flags |= kModelNotLoaded;
    }
    ~CloneMemory() { clone_.flags &= ~kModelNotLoaded; }

private:
    ModelRecord& clone_;
};

ModelRecord* NewRecord(const ModelRecord& source) {
    if (ev::preload_mode & kPreloadClonesInArena) return Model_Add(source.file_name);
    return Model_AllocOwnRecord();
}

/// Chunks are never shared between entities, so there is nothing to set apart.
bool IsPrivate(const ModelRecord& model, uint32_t mark) { return model.flags & (mark | kModelChunk); }

}  // namespace

bool Ent_CloneModel(ENTITY& entity) {
    ModelRecord& source = *entity.model;
    if (!Model_Mesh(&source)) return false;
    if (IsPrivate(source, kModelClone)) return true;
    Mesh_Commit(entity);
    // Counts a pending kModelVerticesDirty now. Copied into the clone, the flag would make both
    // records raise the revision of the buffers they share.
    Mesh_Revision(source);

    ModelRecord* const clone = NewRecord(source);
    if (!clone) return false;
    // The next line overwrites the whole record, so the permanence that belongs to the clone's own
    // allocation is saved first.
    const uint32_t lifetime = clone->flags & kModelPermanent;
    *clone = source;
    clone->flags = (source.flags & ~(kModelPermanent | kModelReloaded | kModelHasMesh)) | kModelClone | lifetime;
    clone->link = {};
    std::ranges::replace(clone->lod_links, &source, clone);

    // Comes after the flags are assigned, which would wipe the mark that CloneMemory sets.
    const CloneMemory memory(*clone);
    clone->mesh = Model_CopyArray(*clone, std::span(source.mesh, 1)).data();
    if (!clone->mesh) return false;
    clone->mesh->skins = Model_CopyArray(*clone, source.mesh->skins);
    clone->mesh->skin_materials = Model_CopyArray(*clone, source.mesh->skin_materials);
    // Ent_FreeClone kills the particles of this pointer; if kept, it would take the source's
    // decals along.
    clone->mesh->decals = nullptr;
    if (Engine_Aborting()) return false;

    clone->flags |= source.flags & kModelHasMesh;
    Model_SetCloneSource(*clone, &source);
    entity.model = clone;
    return true;
}

bool Ent_CloneMesh(ENTITY& entity) {
    if (!Ent_CloneModel(entity)) return false;
    ModelRecord& clone = *entity.model;
    if (IsPrivate(clone, kModelOwnFrames)) return true;
    // Needed again: for an existing clone Ent_CloneModel returned before its own commit.
    Mesh_Commit(entity);

    const CloneMemory memory(clone);
    MeshData mesh = *clone.mesh;
    mesh.frames = Model_CopyArray(clone, mesh.frames);
    for (MeshFrame& frame : mesh.frames) frame.vertices = Model_CopyArray(clone, frame.vertices);
    mesh.triangles = Model_CopyArray(clone, mesh.triangles);
    mesh.triangle_skins = Model_CopyArray(clone, mesh.triangle_skins);
    mesh.position_triangles = Model_CopyArray(clone, mesh.position_triangles);
    mesh.buffers = Model_AllocArray<MeshBuffers>(clone, 1).data();
    if (Engine_Aborting()) return false;

    mesh.buffers->revision = 1;
    *clone.mesh = mesh;
    clone.flags |= kModelOwnFrames;
    return true;
}

void Ent_FreeClone(ENTITY& entity) {
    ModelRecord* const clone = entity.model;
    ModelRecord* const source = clone && (clone->flags & kModelClone) ? Model_CloneSource(*clone) : nullptr;
    if (!source) return;

    if (MeshData* const mesh = Model_Mesh(clone)) {
        if (mesh->decals) world_hooks.render.kill_particles(mesh->decals);
        // Shared buffers stay with the source, so only the lock is ended and its edits taken back;
        // buffers of the clone's own lose their device meshes.
        const bool shares_buffers = Model_Mesh(source) && source->mesh->buffers == mesh->buffers;
        shares_buffers ? Mesh_TakeBack(*clone) : Mesh_ReleaseDeviceMeshes(*clone);
    }
    if (entity.model_file == clone->file_name) entity.model_file = source->file_name;
    entity.model = source;
    Model_SetCloneSource(*clone, nullptr);
    clone->flags = 0;
    Model_FreeMemory(*clone);
}

}  // namespace tesmar
