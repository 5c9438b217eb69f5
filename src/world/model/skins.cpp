// Reads and replaces the skins of a loaded model.
#include "world/model/skins.h"

#include "gfx/bitmap/bmap.h"
#include "gfx/material/material.h"
#include "world/entity/entity.h"
#include "world/model/mesh_data.h"
#include "world/model/model_memory.h"

namespace tesmar {
namespace {

// Looks up skins by number and replaces their bitmaps or materials in the model record itself, so
// a change shows on each entity that uses that record. Both setters walk the chain of chunks and
// call ReachSlot on a record before they write to it. ReachSlot lengthens the skin and material
// arrays together, and the other functions count on their equal length. Sprites have frames
// instead, which can be replaced but not added.
constexpr float kOpaqueAlpha = 0.999f;

/// Makes sure that the mesh has the slot. Level meshes have subsets in place of skins.
bool ReachSlot(const ModelRecord& model, int index) {
    MeshData* const mesh = Model_Mesh(&model);
    if (!mesh || (model.flags & kModelLevelMesh) || index < 0 || index > INT16_MAX) return false;
    if (index < std::ssize(mesh->skins)) return true;

    // The arrays grow just far enough: index 4 on a mesh with two skins gives five slots.
    const std::span<BMAP*> skins = Model_CopyArray(model, mesh->skins, index + 1);
    const std::span<MATERIAL*> materials = Model_CopyArray(model, mesh->skin_materials, index + 1);
    // Both copies must exist before either is put into the mesh, or the two arrays would differ in
    // length.
    if (skins.empty() || materials.empty()) return false;
    mesh->skins = skins;
    mesh->skin_materials = materials;
    return true;
}

}  // namespace

bool Mesh_IsSubsetSkin(const MeshData& mesh, uint32_t skin, const BMAP* bitmap) {
    if (bitmap) return bitmap->flags & kBmapSubsetSkin;
    return std::find(mesh.triangle_skins.begin(), mesh.triangle_skins.end(), skin) != mesh.triangle_skins.end();
}

bool Skin_IsTranslucent(const BMAP* skin, const MATERIAL* material) {
    if (skin && (skin->flags & kBmapAlpha)) return true;
    // A material counts only if it is marked for use on skins. An ambient alpha of 0.5 makes it
    // translucent, while 0.9995 still passes for opaque.
    return material && (material->flags & kMtlOnSkin) && material->colors.ambient.a < kOpaqueAlpha;
}

BMAP* Ent_GetSkin(const ENTITY& entity, int index) {
    const MeshData* const mesh = Model_Mesh(entity.model);
    const std::span<BMAP*> skins = mesh ? mesh->skins : Model_SpriteFrames(entity.model);
    return index >= 0 && index < std::ssize(skins) ? skins[index] : nullptr;
}

BMAP* Ent_SetSkin(ENTITY& entity, BMAP* bitmap, int index) {
    if (entity.model->flags & kModelSprite) {
        // A frame can be neither cleared nor added, so a null bitmap or an unused number is
        // refused.
        if (!bitmap || !Ent_GetSkin(entity, index)) return nullptr;
        return entity.model->sprite->frames[index] = bitmap;
    }
    if (!Model_Mesh(entity.model)) return bitmap;

    for (const ModelRecord* part = entity.model; part; part = part->next_chunk) {
        if (!ReachSlot(*part, index)) return nullptr;
        BMAP*& slot = part->mesh->skins[index];
        // The old bitmap is asked before it is overwritten, because the mark lives on the bitmap
        // and not on the slot. Without the handover the new skin would be taken for a texture
        // layer.
        if (bitmap && Mesh_IsSubsetSkin(*part->mesh, index, slot)) {
            bitmap->flags |= kBmapSubsetSkin;
        }
        slot = bitmap;
    }
    return bitmap;
}

MATERIAL* Skin_SetMaterial(ENTITY& entity, MATERIAL* material, int index) {
    const MeshData* const mesh = Model_Mesh(entity.model);
    if (!mesh) return nullptr;
    MATERIAL* const current = index >= 0 && index < std::ssize(mesh->skins) ? mesh->skin_materials[index] : nullptr;
    // The material that is already there is returned at once, without an update or a walk over the
    // chunks.
    if (!material || material == current) return current;

    for (const ModelRecord* part = entity.model; part; part = part->next_chunk) {
        if (!ReachSlot(*part, index)) return nullptr;
        part->mesh->skin_materials[index] = material;
    }
    // The update rebuilds the device's colours from the script's fields, and Skin_IsTranslucent
    // reads its alpha from the former once the mark below is set.
    Mtl_Update(material);
    material->flags |= kMtlOnSkin;
    return material;
}

}  // namespace tesmar
