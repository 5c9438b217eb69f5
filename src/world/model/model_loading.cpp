// Loads the file behind a model record with the loader that its name calls for.
#include "base/path.h"
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/image_file.h"
#include "gfx/material/material.h"
#include "world/entity/entity_pool.h"
#include "world/entity/geometry.h"
#include "world/level/level_reader.h"
#include "world/level/level_record.h"
#include "world/model/bones.h"
#include "world/model/clones.h"
#include "world/model/frames.h"
#include "world/model/model_import.h"
#include "world/model/model_table.h"
#include "world/terrain/terrain_mesh.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

constexpr int kMostMissingReports = 4;
constexpr std::string_view kFullDetailMark = "_0.";

struct {
    std::optional<FlatTerrain> terrain_source;
    int32_t terrain_skin_handle = kUnlistedBmap;
    int missing_reports = 0;
} state;

enum class FileKind { kLevel, kModel, kTerrain, kImage };

FileKind KindOf(std::string_view name) {
    const auto has = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
    if (has(".WMB")) return FileKind::kLevel;
    if (has(".X") || has(".MDL")) return FileKind::kModel;
    return has(".HMP") ? FileKind::kTerrain : FileKind::kImage;
}

void LoadImageFile(ModelRecord& model) {
    if (const std::optional<Image> image = Image_LoadFile(model.file_name)) {
        Model_LoadSprite(model, *image);
    } else {
        Err_Raise(kErrBadFileFormat, model.file_name);
    }
}

/// A record counts as loaded even if its file was bad, so that the error is not repeated.
ModelRecord* MarkLoaded(ModelRecord& model) {
    if (ev::d3d_automaterial > kVarOne) {
        if (const std::optional<std::string> name = File_SafeName(model.file_name)) {
            model.material = Mtl_ForName(name->c_str());
        }
    }
    model.flags &= ~kModelNotLoaded;
    return &model;
}

void ReportMissing(const ModelRecord& model, uint32_t load_flags) {
    if (!(load_flags & (kLoadReportMissing | kLoadMainLevel)) || !EngVar_WarnLevel(1)) return;
    if (state.missing_reports == kMostMissingReports) return;
    ++state.missing_reports;
    Err_Raise(kErrOpenModel, model.file_name);
}

/// Null if there is no such file, which leaves the record for a later attempt.
ModelRecord* Model_LoadFile(ModelRecord* model, uint32_t load_flags, std::string_view path = {}) {
    if (!model || !(model->flags & kModelNotLoaded)) return model;
    const FileData file = File_Load(path.empty() ? model->file_name : path);
    if (!file) {
        model->flags |= kModelReloaded;
        ReportMissing(*model, load_flags);
        return nullptr;
    }
    if (load_flags & kLoadMainLevel) model->flags |= kModelMainLevel;

    switch (KindOf(model->file_name)) {
        case FileKind::kLevel: Wmb_Read(*model, file.Span(), load_flags); break;
        case FileKind::kModel: Model_Import(*model, file.Span()); break;
        case FileKind::kTerrain: Terrain_LoadChunked(*model, file.Span()); break;
        case FileKind::kImage: LoadImageFile(*model); break;
    }
    return MarkLoaded(*model);
}

/// "rock_0.mdl" is shown from afar as "rock_1.mdl" to "rock_3.mdl". A gap is filled from the finer side.
void LoadDetailVariants(ModelRecord& model) {
    std::string name = model.file_name;
    const size_t mark = name.find(kFullDetailMark);
    if (mark == std::string::npos) return;

    auto& links = model.lod_links;
    for (int level = 1; level < kMeshLevels; ++level) {
        name[mark + 1] = static_cast<char>('0' + level);
        links[level - 1] = Model_LoadFile(Model_FindOrAdd(name), 0);
    }
    if (!links[0] && (links[1] || links[2])) links[0] = &model;
    if (!links[1] && links[2]) links[1] = links[0];
}

/// What an entity shows of the record: a map entity that consists of meshes is drawn as their chain.
ModelRecord* Shown(ModelRecord& model) {
    const bool is_map_entity = (model.flags & (kModelLevel | kModelMainLevel)) == kModelLevel && model.level;
    return is_map_entity && !model.level->meshes.empty() ? model.level->meshes[0] : &model;
}

ModelRecord* LoadFlatTerrain() {
    // A saved game may ask for the terrain again when its skin is long gone, so later requests go by the handle.
    FlatTerrain source = *state.terrain_source;
    state.terrain_source->skin = nullptr;
    if (!source.skin && state.terrain_skin_handle != kUnlistedBmap)
        source.skin = Bmap_FromHandle(state.terrain_skin_handle);

    ModelRecord* const model = Model_Add(kFlatTerrainName);
    return model && Terrain_BuildFlat(*model, source) ? MarkLoaded(*model) : nullptr;
}

void RefitUser(ENTITY& entity) {
    Ent_FreeBones(entity);
    Ent_InitBones(entity);
    Ent_UpdateBounds(entity);
    world_hooks.collision.update_shape(entity, Ent_FrameIndex(entity));
}

}  // namespace

bool Model_IsImageName(std::string_view name) {
    return !name.starts_with(kFlatTerrainName) && KindOf(name) == FileKind::kImage;
}

void Model_ResetLoading() { state = {}; }

void Model_SetTerrainSource(BMAP* skin, int columns, int rows, float cell_size) {
    state.terrain_source = FlatTerrain{skin, {columns, rows}, cell_size};
    state.terrain_skin_handle = skin ? skin->handle : kUnlistedBmap;
}

ModelRecord* Model_Load(std::string_view name, uint32_t load_flags) {
    if (name.starts_with(kFlatTerrainName)) return state.terrain_source ? LoadFlatTerrain() : nullptr;

    ModelRecord* const model = Model_FindOrAdd(name, load_flags);
    if (!model) return nullptr;
    if (model->flags & kModelNotLoaded) {
        if (!Model_LoadFile(model, load_flags, load_flags & kLoadTrustFolder ? name : "")) return nullptr;
        LoadDetailVariants(*model);
    }
    return Shown(*model);
}

ModelRecord* Model_LoadImage(std::string_view name, const Image& image) {
    ModelRecord* const model = Model_Add(name);
    return model && Model_LoadSprite(*model, image) ? MarkLoaded(*model) : nullptr;
}

ModelRecord* Model_Reload(ENTITY& entity) {
    if (!File_Locate(entity.model->file_name)) return nullptr;
    Ent_FreeClone(entity);
    ModelRecord& model = *entity.model;
    // Chunks stand in the region tree, so they are replaced as a whole. The parts of levels stay as they are.
    if (model.flags & kModelChunk) return Model_Load(model.file_name, kLoadReportMissing);
    if (model.flags & (kModelLevelMesh | kModelMainLevel)) return &model;

    // The old data stays where it is: clones and decals may still refer to it.
    Model_ReleaseData(model, 0);
    model.flags = (model.flags & kModelPermanent) | kModelNotLoaded | kModelReloaded;
    model.mesh = nullptr;
    if (!Model_LoadFile(&model, kLoadReportMissing)) return nullptr;

    for (ENTITY* user = Ent_Next(nullptr); user; user = Ent_Next(user)) {
        if (user->model == &model) RefitUser(*user);
    }
    return Shown(model);
}

}  // namespace tesmar
