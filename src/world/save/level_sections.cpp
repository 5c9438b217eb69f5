// Saves and restores entities. The fields that scripts see are stored as they lie in the record; whatever among and
// after them is a pointer is stored again as a name, a handle or an offset, and is never taken from the raw bytes.
#include "world/save/level_sections.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>

#include "base/path.h"
#include "base/text.h"
#include "core/files/files.h"
#include "core/files/save_buffer.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "generated/constants/save_sections.h"
#include "gfx/material/material.h"
#include "script/function.h"
#include "script/operands/pointers.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/entity/placement.h"
#include "world/level/level.h"
#include "world/model/clones.h"
#include "world/model/model_table.h"
#include "world/path/path.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

constexpr size_t kNameSize = 32;
constexpr std::string_view kNoModel = "not_found";
constexpr int32_t kNoFunction = -1;
constexpr size_t kFieldsOffset = offsetof(ENTITY, model_file);
constexpr size_t kFieldsSize = offsetof(ENTITY, event) - kFieldsOffset;
static_assert(kFieldsSize == 564);

/// What follows an entity's fields and its model's name.
struct SavedLinks {
    int32_t event;
    ObjectHandle parent, shadow_entity;
    uint32_t string1, string2;  ///< Offsets from the level's first entity record; 0 is none.
    uint32_t path;
    int32_t remote_function;
    ObjectHandle material;
};

struct SavedEntity {
    ObjectHandle handle;
    ByteSpan fields;
    std::string model_file, attached_file;
    SavedLinks links;
    ModelRecord* terrain = nullptr;  ///< What ent_createterrain made for it, if that is still there.
};

struct SavedLevel {
    std::string name;
    std::vector<SavedEntity> entities;
};

/// Texts of level entities lie in the level's records. Any other cannot be saved.
const char* TextAt(uint32_t offset) {
    const std::span<const LevelEntityRecord> records = Level_State().record->entities;
    const size_t index = offset / sizeof(LevelEntityRecord);
    if (index >= records.size()) return nullptr;
    const LevelEntityRecord& record = records[index];
    const char* text = reinterpret_cast<const char*>(records.data()) + offset;
    return text == record.string1 || text == record.string2 || text == record.name ? text : nullptr;
}

uint32_t OffsetOfText(const void* text) {
    const uint32_t offset =
        reinterpret_cast<uintptr_t>(text) - reinterpret_cast<uintptr_t>(Level_State().record->entities.data());
    return TextAt(offset) ? offset : 0;
}

int32_t HandleOfFunction(const void* function) {
    const int32_t handle = function ? Func_ToHandle(function) : 0;
    return handle != 0 ? handle : kNoFunction;
}

/// The field may hold what a script has left there, such as a pointer into an earlier level.
ObjectHandle HandleOfEntity(const ENTITY* entity) {
    return Ent_IsEntity(entity) && Obj_Find(entity->handle) == entity ? entity->handle : kNoHandle;
}

void WriteEntity(ByteWriter& out, const ENTITY& entity) {
    const auto write_name = [&](std::string_view name) { out.FixedText(name.substr(0, kNameSize - 1), kNameSize); };
    out.U32(entity.handle);
    out.Append(reinterpret_cast<const char*>(&entity) + kFieldsOffset, kFieldsSize);
    write_name(entity.model == &Model_Null() ? kNoModel : entity.model->file_name);
    out.Write(SavedLinks{HandleOfFunction(entity.event), HandleOfEntity(entity.parent),
                         HandleOfEntity(entity.shadow_entity), OffsetOfText(entity.string1),
                         OffsetOfText(entity.string2), Path_Of(entity) ? entity.path : 0,
                         HandleOfFunction(entity.remote_function), Obj_Handle(entity.material)});
    if (entity.attached_file) write_name(entity.attached_model ? entity.attached_model->file_name : "");
}

void SaveLevel() {
    ByteWriter& out = SaveBuf_Writer();
    out.FixedText(Str_Field(engine_texts.level_name).substr(0, kNameSize - 1), kNameSize);
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
        if (entity->emask == 0) continue;
        Ent_AttachNamedModels(*entity);
        WriteEntity(out, *entity);
    }
    out.U32(kNoHandle);
}

std::string ReadName(ByteReader& in) {
    const std::string_view name = in.FixedText(kNameSize);
    if (name.size() == kNameSize) in.Fail();
    return std::string(name);
}

/// A folder in a model's name would become a search path.
std::string ReadModelName(ByteReader& in) {
    const std::string name = ReadName(in);
    return name == kNoModel ? std::string() : std::string(Path_FileName(name));
}

SavedEntity ReadEntity(ByteReader& in, ObjectHandle handle) {
    SavedEntity entity{handle, in.Take(kFieldsSize), ReadModelName(in), {}, in.Read<SavedLinks>()};
    const bool has_attachment =
        ByteReader(entity.fields).At(offsetof(ENTITY, attached_file) - kFieldsOffset).U32() != 0;
    if (has_attachment) entity.attached_file = ReadModelName(in);
    for (int32_t function : {entity.links.event, entity.links.remote_function}) {
        if (function != kNoFunction && !Func_FromHandle(function)) in.Fail();
    }
    return entity;
}

bool IsCurrentLevel(const std::string& name) {
    return Level_IsLoaded() && Str_EqualNoCase(name, Str_Field(engine_texts.level_name));
}

bool IsPoolHandle(ObjectHandle handle) {
    const uint32_t index = Handle_Index(handle);
    return handle == Handle_Make(ObjectKind::kEntity, index) || handle == Handle_Make(ObjectKind::kLocalEntity, index);
}

/// Reads the section, and checks all that does not depend on the level's contents.
std::optional<SavedLevel> ReadLevel() {
    ByteReader& in = SaveBuf_Reader();
    SavedLevel level{ReadName(in), {}};
    const bool stays = IsCurrentLevel(level.name);
    if (!stays && Level_IsFileName(level.name) && !File_Locate(Path_FileName(level.name))) return std::nullopt;

    const int64_t capacity = stays ? int64_t{Ent_Capacity()} : Var_ToInt(ev::max_entities);
    std::unordered_set<ObjectHandle> seen;
    for (ObjectHandle handle = in.U32(); handle != kNoHandle; handle = in.U32()) {
        if (!in.Ok() || !IsPoolHandle(handle) || Handle_Index(handle) >= capacity || !seen.insert(handle).second)
            return std::nullopt;
        level.entities.push_back(ReadEntity(in, handle));
    }
    return level;
}

bool FitsLevel(const SavedEntity& entity) {
    const SavedLinks& links = entity.links;
    return (!links.string1 || TextAt(links.string1)) && (!links.string2 || TextAt(links.string2)) &&
           (!links.path || Path_ForId(links.path));
}

/// A terrain that a script has built has no file to come back from; but its record lasts as long as the level.
void FindBuiltTerrains(SavedLevel& level) {
    for (SavedEntity& saved : level.entities) {
        ENTITY* present = saved.model_file == kFlatTerrainName ? Obj_Find(saved.handle) : nullptr;
        if (!present || present->model->file_name != kFlatTerrainName) continue;
        Ent_FreeClone(*present);
        saved.terrain = present->model;
    }
}

/// Leaves the static entities, with new shapes in a new physics world, but for those whose record is needed.
void MakeRoom(const SavedLevel& level) {
    for (const SavedEntity& saved : level.entities) {
        for (ENTITY* holder : {Ent_AtSlot(Handle_Index(saved.handle)), Obj_Find(saved.handle)}) {
            if (holder) Ent_Remove(*holder);
        }
    }
    Ent_ClearForLoad();
    if (!Level_RestartPhysics()) return;
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) Ent_OpenShape(*entity);
}

/// On a client a local entity and a global one can have the same number; then one of them gets another record.
ENTITY* AllocateFor(ObjectHandle handle) {
    const bool global = Handle_Kind(handle) == ObjectKind::kEntity;
    ENTITY* entity = Ent_AllocAt(Handle_Index(handle));
    if (!entity) return Ent_Alloc(global ? static_cast<int>(Handle_Index(handle)) : kNoEntityIndex);
    Ent_SetHandle(*entity, global);
    return entity;
}

void RestoreFields(ENTITY& entity, const SavedEntity& saved) {
    const SavedLinks& links = saved.links;
    std::memcpy(reinterpret_cast<char*>(&entity) + kFieldsOffset, saved.fields.data(), kFieldsSize);
    entity.model_file = saved.model_file.empty() ? nullptr : saved.model_file.c_str();
    entity.attached_file = saved.attached_file.empty() ? nullptr : saved.attached_file.c_str();
    entity.material = Mtl_ForHandle(links.material);
    entity.event = Func_FromHandle(links.event);
    entity.remote_function = Func_FromHandle(links.remote_function);
    entity.parent = Obj_Find(links.parent);
    entity.shadow_entity = Obj_Find(links.shadow_entity);
    entity.string1 = TextAt(links.string1);
    entity.string2 = TextAt(links.string2);
    entity.path = links.path;
    if (saved.terrain) Ent_SetModel(entity, saved.terrain);
    Ent_AttachNamedModels(entity);
}

bool CheckLevel() {
    const std::optional<SavedLevel> level = ReadLevel();
    if (!level) return false;
    CheckedLevel& checked = Save_CheckedLevel();
    checked = {{}, IsCurrentLevel(level->name)};
    for (const SavedEntity& entity : level->entities) checked.entities.insert(entity.handle);
    return true;
}

/// The paths of another level can be compared with the file's only once that level is there.
bool CheckPaths() {
    const bool level_known = !(Save_LoadingSections() & SV_LEVEL) || Save_CheckedLevel().stays;
    return Path_Read(SaveBuf_Reader(), level_known ? PathPass::kCheck : PathPass::kSkip);
}

/// The time in which the level's entities make room for the saved game's, which may come back in their records.
struct Replacing {
    Replacing() { World_NotifyLevel(LevelEvent::kReplacing); }
    ~Replacing() { World_NotifyLevel(LevelEvent::kReplaced); }
    Replacing(const Replacing&) = delete;
    Replacing& operator=(const Replacing&) = delete;
};

bool RestoreLevel() {
    std::optional<SavedLevel> level = ReadLevel();
    if (!level || (!IsCurrentLevel(level->name) && !Level_Load(level->name, NameSource::kOutside))) return false;
    if (!std::ranges::all_of(level->entities, FitsLevel)) return false;
    FindBuiltTerrains(*level);
    const Replacing replacing;
    MakeRoom(*level);

    // All records are taken before any is placed, which may run a material's event. The oldest comes first, so that the
    // list has its old order.
    std::vector<ENTITY*> entities(level->entities.size());
    for (size_t i = entities.size(); i-- > 0;) entities[i] = AllocateFor(level->entities[i].handle);
    if (std::ranges::count(entities, nullptr) > 0) return false;
    for (size_t i = 0; i < entities.size(); ++i) RestoreFields(*entities[i], level->entities[i]);
    const uint32_t epoch = Ent_PoolEpoch();
    for (size_t i = entities.size(); i-- > 0 && epoch == Ent_PoolEpoch();) Ent_ReplaceAfterLoad(*entities[i]);
    return epoch == Ent_PoolEpoch();
}

}  // namespace

SaveSection Save_LevelSection() { return {SV_LEVEL, SaveLevel, RestoreLevel, CheckLevel}; }

SaveSection Save_PathSection() {
    return {SV_PATH, [] { Path_Save(SaveBuf_Writer()); },
            [] { return Path_Read(SaveBuf_Reader(), PathPass::kRestore); }, CheckPaths};
}

bool Save_EntityComesBack(ObjectHandle handle) {
    const void* present = Obj_FromTypedHandle(WdlType::kEntity, handle);
    // No load removes a layer entity.
    if (!(Save_LoadingSections() & SV_LEVEL) || Handle_Kind(handle) == ObjectKind::kLayerEntity) return present;
    const CheckedLevel& checked = Save_CheckedLevel();
    if (checked.entities.contains(handle)) return true;
    // The level's own entities, which the file does not hold, stay if the level does; those of another level can be
    // known only once it is there.
    if (!checked.stays) return IsPoolHandle(handle) && int64_t{Handle_Index(handle)} < Var_ToInt(ev::max_entities);
    return present && static_cast<const ENTITY*>(present)->emask == 0;
}

}  // namespace tesmar
