// The table of model records, an index of their names, and their release. Loading is in model_loading.cpp.
#include "world/model/model_table.h"

#include "base/path.h"
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/files/files.h"
#include "core/memory/heap.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/device/device.h"
#include "gfx/draw/frame.h"
#include "gfx/material/material.h"
#include "world/level/level_reader.h"
#include "world/model/mesh_state.h"
#include "world/model/model_import.h"
#include "world/model/model_memory.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

constexpr int kBaseCapacity = 1024;
constexpr int kRecordsPerMegabyte = 100;

struct {
    std::span<ModelRecord> records;
    int count = 0;
    int permanent_count = 0;
    bool in_level = false;
    NoCaseMap<ModelRecord*> by_name;
    ModelRecord null_model{};
} table;

std::span<ModelRecord> RecordsFrom(int index) { return table.records.subspan(index, table.count - index); }

/// The records in use and the clones; a clone in the table comes twice.
void ForEachModel(const std::function<void(ModelRecord&)>& visit) {
    for (ModelRecord& model : RecordsFrom(0)) visit(model);
    Model_ForEachClone(visit);
}

void KillDecals(ModelRecord& model) {
    MeshData* const mesh = Model_Mesh(&model);
    if (mesh && mesh->decals) world_hooks.render.kill_particles(std::exchange(mesh->decals, nullptr));
}

/// Makes the records that stay let go of those from `first_dropped` on.
void CutLinksTo(const ModelRecord* first_dropped) {
    const auto is_dropped = [&](const ModelRecord* model) {
        return model >= first_dropped && model < table.records.data() + table.count;
    };
    std::erase_if(table.by_name, [&](const auto& entry) { return is_dropped(entry.second); });
    ForEachModel([&](ModelRecord& model) {
        std::replace_if(std::begin(model.lod_links), std::end(model.lod_links), is_dropped, &model);
        if (!(model.flags & kModelClone) || !is_dropped(Model_CloneSource(model))) return;
        Mesh_ReleaseDeviceMeshes(model);
        model.flags &= kModelClone;
    });
}

void OnDeviceEvent(DeviceEvent event) {
    if (event == DeviceEvent::Lost) Model_ReleaseDeviceObjects();
    if (event == DeviceEvent::Destroyed) ForEachModel(Mesh_ReleaseDeviceMeshes);
}

void ForgetBitmap(BMAP* bitmap) {
    ForEachModel([&](ModelRecord& model) {
        if (MeshData* const mesh = Model_Mesh(&model)) std::ranges::replace(mesh->skins, bitmap, nullptr);
        for (BMAP*& frame : Model_SpriteFrames(&model)) {
            if (frame == bitmap) frame = Bmap_Fallback();
        }
    });
}

void ForgetMaterial(MATERIAL* material) {
    ForEachModel([&](ModelRecord& model) {
        if (model.material == material) model.material = nullptr;
        if (MeshData* const mesh = Model_Mesh(&model)) std::ranges::replace(mesh->skin_materials, material, nullptr);
        if (model.flags & kModelLevel) Wmb_ForgetMaterial(*model.level, material);
    });
}

}  // namespace

bool Model_InitTable(int arena_megabytes) {
    const size_t capacity = kBaseCapacity + kRecordsPerMegabyte * arena_megabytes;
    ModelRecord* const records = Mem_AllocArray<ModelRecord>(capacity, "MOD");
    if (!records) return false;
    table = {};
    table.records = {records, capacity};
    Model_ResetLoading();
    D3D_AddListener(OnDeviceEvent);
    Bmap_AddRemoveListener(ForgetBitmap);
    Mtl_AddRemoveListener(ForgetMaterial);
    return true;
}

void Model_FreeTable() {
    Model_FreeFrom(0);
    Model_FreeAllMemory();
    Mem_Free(table.records.data());
    table = {};
}

int Model_Count() { return table.count; }

ModelRecord& Model_Null() { return table.null_model; }

ModelRecord* Model_Add(std::string_view name) {
    if (table.count == std::ssize(table.records)) {
        Err_Raise(kErrTooManyModels);
        return nullptr;
    }
    ModelRecord& model = table.records[table.count++];
    model.flags = kModelNotLoaded;
    if (!table.in_level) {
        model.flags |= kModelPermanent;
        table.permanent_count = table.count;
    }
    Str_Copy(model.file_name, Str_Upper(name));
    std::ranges::fill(model.lod_links, &model);
    return &model;
}

ModelRecord* Model_FindOrAdd(std::string_view name, uint32_t load_flags) {
    const std::string_view file_name = Path_FileName(name);
    if (file_name.size() >= sizeof(ModelRecord::file_name)) {
        Err_Raise(kErrBadFileName, name);
        return nullptr;
    }
    if (const std::optional<std::string_view> folder = Path_Dir(name)) {
        if (load_flags & kLoadTrustFolder) Res_AddPath(*folder);
        if (EngVar_WarnLevel(2)) Err_Raise(kErrBadFileName, name);
        if (Engine_Aborting()) return nullptr;
    }

    const auto found = table.by_name.find(file_name);
    if (found != table.by_name.end() && !(found->second->flags & kModelChunk)) return found->second;
    ModelRecord* const model = Model_Add(file_name);
    if (model) table.by_name[model->file_name] = model;
    return model;
}

bool Model_IsFrom(const ModelRecord* model, int index) {
    if (model && (model->flags & kModelClone) && Model_IsFrom(Model_CloneSource(*model), index)) return true;
    return model >= table.records.data() + index && model < table.records.data() + table.count;
}

void Model_FreeFrom(int index) {
    if (index < 0 || index > table.count) return;
    CutLinksTo(table.records.data() + index);
    for (ModelRecord& model : RecordsFrom(index)) Model_ReleaseData(model, 0);
    for (ModelRecord& model : RecordsFrom(index)) {
        Model_FreeMemory(model);
        Model_SetCloneSource(model, nullptr);
        model = {};
    }
    table.count = index;
    table.permanent_count = std::min(table.permanent_count, index);
}

void Model_ResetLevel() {
    Model_FreeFrom(table.permanent_count);
    // Unlike a model, a level always lies in the arena, so one that was read since the first level goes with that.
    for (ModelRecord& model : RecordsFrom(0)) {
        if (!(model.flags & kModelLevel) || !(model.flags & kModelReloaded)) continue;
        Model_ReleaseData(model, 0);
        model.flags = kModelPermanent | kModelNotLoaded | kModelReloaded;
        model.level = nullptr;
    }
    table.in_level = true;
}

void Model_ReleaseLevelModels() {
    ForEachModel(KillDecals);
    for (ModelRecord& model : RecordsFrom(table.permanent_count)) Model_ReleaseData(model, 0);
}

void Model_ReleaseDeviceObjects() {
    for (ModelRecord& model : RecordsFrom(0)) Model_ReleaseSurfaces(model, kBmapManaged);
}

bool Model_HoldsMesh(const ID3DXMesh* mesh) {
    bool held = false;
    ForEachModel([&](const ModelRecord& model) {
        const MeshData* const data = Model_Mesh(&model);
        for (int lod = 0; data && !held && lod < kMeshLevels; ++lod) held = data->buffers->levels[lod].mesh == mesh;
    });
    return held;
}

void Model_ReleaseData(ModelRecord& model, uint32_t mode) {
    const ModelRecord* const source = model.flags & kModelClone ? Model_CloneSource(model) : nullptr;
    Model_ReleaseSurfaces(source ? *source : model, mode);
    KillDecals(model);
    if (mode != 0) return;
    Mesh_ReleaseDeviceMeshes(model);
    if ((model.flags & kModelLevel) && model.level) Wmb_ReleaseTextures(*model.level);
}

}  // namespace tesmar
