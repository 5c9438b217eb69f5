// Keeps the list of each record's belongings beside the table: the record itself has no room for it.
#include "world/model/model_memory.h"

#include <unordered_map>
#include <vector>

#include "core/memory/heap.h"
#include "core/memory/nexus.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "gfx/material/effect.h"
#include "gfx/material/material.h"

namespace tesmar {
namespace {

constexpr int32_t kUnlistedMaterial = -1;

struct Belongings {
    std::vector<void*> blocks;
    std::vector<BMAP*> bitmaps;
    std::vector<MATERIAL*> materials;
};

struct {
    std::unordered_map<const ModelRecord*, Belongings> belongings;
    std::unordered_map<ModelRecord*, ModelRecord*> clone_sources;
} state;

void Free(const Belongings& belongings) {
    for (BMAP* bitmap : belongings.bitmaps) Bmap_FreePixels(bitmap);
    for (MATERIAL* material : belongings.materials) Mtl_ReleaseEffect(material, true);
    for (void* block : belongings.blocks) Mem_Free(block);
}

}  // namespace

void* Model_Alloc(const ModelRecord& model, uint64_t size) {
    if (size == 0) return nullptr;
    const auto bytes = static_cast<size_t>(std::min<uint64_t>(size, SIZE_MAX));
    if ((model.flags & (kModelNotLoaded | kModelPermanent | kModelReloaded)) == kModelNotLoaded) {
        return Nexus_Alloc(bytes);
    }
    void* const block = Mem_AllocZero(bytes, model.flags & kModelClone ? "CLO" : "MOD");
    if (block) state.belongings[&model].blocks.push_back(block);
    return block;
}

ModelRecord* Model_AllocOwnRecord() {
    ModelRecord* const record = Mem_AllocArray<ModelRecord>(1, "CLO");
    if (record) state.belongings[record].blocks.push_back(record);
    return record;
}

const char* Model_CopyText(const ModelRecord& model, std::string_view text) {
    return Model_CopyArray(model, std::span(text), text.size() + 1).data();
}

BMAP* Model_AddBitmap(const ModelRecord& model, int width, int height, int format, uint32_t flags, ByteSpan pixels,
                      size_t size) {
    // The pixels follow the record. In a heap block of their own they would pass for the bitmap's to free.
    size = std::max(size, pixels.size());
    auto* const bitmap = static_cast<BMAP*>(Model_Alloc(model, uint64_t{sizeof(BMAP)} + size));
    if (!bitmap) return nullptr;
    uint8_t* const copy = size ? reinterpret_cast<uint8_t*>(bitmap + 1) : nullptr;
    std::copy(pixels.begin(), pixels.end(), copy);

    Bmap_Init(bitmap, width, height, format, copy, model.flags & kModelPermanent ? flags | kBmapScript : flags);
    bitmap->name = model.file_name;
    state.belongings[&model].bitmaps.push_back(bitmap);
    return bitmap;
}

MATERIAL* Model_AddMaterial(const ModelRecord& model) {
    MATERIAL* const material = Model_AllocArray<MATERIAL>(model, 1).data();
    if (!material) return nullptr;
    Mtl_Init(material);
    material->handle = kUnlistedMaterial;
    material->name = model.file_name;
    state.belongings[&model].materials.push_back(material);
    return material;
}

void Model_ReleaseSurfaces(const ModelRecord& model, uint32_t keep_flags) {
    const auto found = state.belongings.find(&model);
    if (found == state.belongings.end()) return;
    for (BMAP* bitmap : found->second.bitmaps) Tex_Release(bitmap, keep_flags);
    for (MATERIAL* material : found->second.materials) Mtl_ReleaseEffect(material, false);
}

void Model_FreeMemory(const ModelRecord& model) {
    if (const auto entry = state.belongings.extract(&model)) Free(entry.mapped());
}

void Model_SetCloneSource(ModelRecord& clone, ModelRecord* source) {
    if (source) {
        state.clone_sources[&clone] = source;
    } else {
        state.clone_sources.erase(&clone);
    }
}

ModelRecord* Model_CloneSource(const ModelRecord& clone) {
    const auto found = state.clone_sources.find(const_cast<ModelRecord*>(&clone));
    return found == state.clone_sources.end() ? nullptr : found->second;
}

void Model_ForEachClone(const std::function<void(ModelRecord& clone)>& visit) {
    for (const auto& entry : state.clone_sources) visit(*entry.first);
}

void Model_FreeAllMemory() {
    for (const auto& entry : state.belongings) Free(entry.second);
    state = {};
}

}  // namespace tesmar
