// Has a level file read and checked as a whole, and only then builds the level of it.
#include "world/level/level_reader.h"

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/hooks.h"
#include "core/objects/engine_vars.h"
#include "world/level/level_parts.h"
#include "world/model/model_table.h"

namespace tesmar {
namespace {

/// The main level's box is never smaller: entities may be created anywhere in it.
constexpr Box kSmallestWorld = {{-5000, -5000, -5000}, {5000, 5000, 5000}};

/// The progress display counts one part for each entity, and these for the rest.
constexpr int kReadingParts = 25, kPartsOfAStage = 10;

// Maps the reader's reason for refusing a file to an engine error code. A plain format error
// leaves the switch and takes the general code below it, as would a value that no case names.
int32_t ErrorCode(LevelFileError error) {
    switch (error) {
        case LevelFileError::kVersion: return kErrLevelVersion;
        case LevelFileError::kTextureAnimation: return kErrBadTextureAnimation;
        case LevelFileError::kMeshSize: return kErrBadMeshSize;
        case LevelFileError::kFormat: break;
    }
    return kErrBadLevel;
}

void BuildParts(const LevelBuild& build) {
    const auto report_progress = [&](int step) {
        if (build.is_main) Progress_Update(step);
    };
    // Set before the first step runs: the main level starts with a box 10000 units wide each way,
    // a map entity with one of no size.
    build.model.box = build.is_main ? kSmallestWorld : Box{};
    Level_BuildObjects(build);
    // Can only be reported after Level_BuildObjects, which fills the entity records. A main level
    // with 40 of them reports 40 + 25 = 65 parts.
    report_progress(static_cast<int>(build.level.entities.size()) + kReadingParts);
    Level_BuildTextures(build);
    report_progress(0);
    Level_BuildGeometry(build);
    report_progress(-kPartsOfAStage);
    Level_LoadTextures(build);
    report_progress(-kPartsOfAStage);

    if (build.is_main && (ev::diag_mode & kDiagLevelDetails)) {
        const Vec3 size = build.model.box.max - build.model.box.min;
        Diag_Printf("\nSize %.0fx%.0fx%.0f", size.x, size.y, size.z);
    }
}

bool Build(ModelRecord& model, const LevelFile& file, uint32_t load_flags) {
    auto* level = Nexus_AllocArray<LevelRecord>(1);
    if (!level) return false;
    try {
        BuildParts({file, model, *level, (model.flags & kModelMainLevel) != 0, (load_flags & kLoadOverlay) != 0});
    } catch (const LevelAbandoned&) {
        // The records lie in the level arena and are not freed here, but what the device holds of
        // the textures must be released separately.
        Wmb_ReleaseTextures(*level);
        return false;
    }
    // Marked as a level only once every step has succeeded, so that a model whose building was
    // abandoned is never taken for one.
    model.flags |= kModelLevel;
    model.level = level;
    return true;
}

}  // namespace

void Level_Complain(int32_t code, std::string_view text) {
    Err_Raise(code, text);
    // An error that does not abort the engine returns to the calling step, which must then be able
    // to carry on.
    if (Engine_Aborting()) throw LevelAbandoned{};
}

bool Wmb_Read(ModelRecord& model, ByteSpan bytes, uint32_t load_flags) {
    const auto result = LevelFile_Read(bytes, model.flags & kModelMainLevel);
    if (const auto* file = std::get_if<LevelFile>(&result)) return Build(model, *file, load_flags);
    Err_Raise(ErrorCode(std::get<LevelFileError>(result)), model.file_name);
    return false;
}

bool Wmb_BuildEmpty(ModelRecord& model, std::string_view entity_file) {
    constexpr Vec3 kViewpoint = {-200, 0, 0};
    LevelFile file;
    if (!entity_file.empty()) {
        LevelEntityRecord& entity = file.objects.entities.emplace_back();
        Str_Copy(entity.name, entity_file);
        Str_Copy(entity.model_file, entity_file);
        entity.scale = {1, 1, 1};
        entity.flags = kLevelEntityPolygon;
        entity.albedo = kLevelEntityAlbedo;
        // The entity keeps its cleared position, and the camera stands 200 units from the origin
        // on the negative x axis.
        file.objects.cameras.push_back({LevelObjectType::kCamera, kViewpoint, {}, {}});
    }
    Str_Copy(model.file_name, kEmptyLevelName);
    if (!Build(model, file, 0)) return false;
    // Has to wait for Build, which allocates the record.
    model.level->without_bsp = true;
    return true;
}

}  // namespace tesmar
