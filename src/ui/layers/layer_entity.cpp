// Layer entities share the layer list, and the handle index, with panels and texts. Their entities form a chain of
// their own, newest first, through the entities' `next` words. A removed one is hidden at once and freed before the
// next pass over the list, since it may be removed from an event in the middle of one.
#include "ui/layers/layer_entity.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "core/memory/heap.h"
#include "core/objects/names.h"
#include "render/entity/layer_entities.h"
#include "script/definitions/keywords.h"
#include "script/function.h"
#include "script/operands/field_table.h"
#include "script/operands/pointers.h"
#include "script/text/params.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_flags.h"
#include "world/entity/entity_pool.h"
#include "world/model/model_record.h"
#include "world/view/view.h"

namespace tesmar {
namespace {

// Keeps the entities that are drawn as part of the 2D layer list. They come from script blocks,
// from an empty entity completed by Layer_EntityDefine, or from Layer_CreateEntity; all three ways
// make the record with Layer_NewEntity and put it in place with Layer_FinishEntity. One shared
// state holds the chain, the block being read, the records waiting to be freed and the addresses
// freed last. Layer_RemoveEntity only hides and queues a record, and Layer_PurgeRemovedEntities
// later unlinks and frees it. Checks on possibly stale pointers compare addresses.
enum class FlagWord { kFlags, kFlags2, kEvents };

// Ties a script name to a bit in one of three words of the entity, since the names share one list
// in a block but their bits do not share one word.
struct EntityFlag {
    const char* name;
    FlagWord word;
    uint32_t value;
};

// Several names may stand for the same bit, such as BLEND and BRIGHT. Names are compared without
// regard to case.
constexpr EntityFlag kFlags[] = {
    {"VISIBLE", FlagWord::kFlags2, EntFlag2::SHOW},
    {"SHOW", FlagWord::kFlags2, EntFlag2::SHOW},
    {"TRANSPARENT", FlagWord::kFlags, EntFlag::TRANSLUCENT},
    {"TRANSLUCENT", FlagWord::kFlags, EntFlag::TRANSLUCENT},
    {"FLARE", FlagWord::kFlags, EntFlag::TRANSLUCENT},
    {"OVERLAY", FlagWord::kFlags, EntFlag::OVERLAY},
    {"NOFILTER", FlagWord::kFlags, EntFlag::NOFILTER},
    {"NOFOG", FlagWord::kFlags, EntFlag::NOFOG},
    {"BLEND", FlagWord::kFlags, EntFlag::BRIGHT},
    {"BRIGHT", FlagWord::kFlags, EntFlag::BRIGHT},
    {"METAL", FlagWord::kFlags, EntFlag::METAL},
    {"FLAG1", FlagWord::kFlags, 0x1},
    {"FLAG2", FlagWord::kFlags, 0x2},
    {"FLAG3", FlagWord::kFlags, 0x4},
    {"FLAG4", FlagWord::kFlags, 0x8},
    {"FLAG5", FlagWord::kFlags, 0x10},
    {"FLAG6", FlagWord::kFlags, 0x20},
    {"FLAG7", FlagWord::kFlags, 0x40},
    {"FLAG8", FlagWord::kFlags, 0x80},
    {"DOME", FlagWord::kFlags2, EntFlag2::DOME},
    {"SCENE", FlagWord::kFlags2, EntFlag2::SCENE},
    {"CUBE", FlagWord::kFlags2, EntFlag2::CUBE},
    {"CYLINDER", FlagWord::kFlags2, EntFlag2::CYLINDER},
    {"ENABLE_TOUCH", FlagWord::kEvents, EntEvent::ENABLE_TOUCH},
    {"ENABLE_RELEASE", FlagWord::kEvents, EntEvent::ENABLE_RELEASE},
    {"ENABLE_CLICK", FlagWord::kEvents, EntEvent::ENABLE_CLICK},
    {"ENABLE_RIGHTCLICK", FlagWord::kEvents, EntEvent::ENABLE_RIGHTCLICK},
};

/// The numbers that a block sets, by the names of the entity's fields.
constexpr const char* kNumberKeywords[] = {"X",       "Y",          "Z",       "PAN",     "TILT",  "ROLL",    "SCALE_X",
                                           "SCALE_Y", "SCALE_Z",    "BLUE",    "GREEN",   "RED",   "AMBIENT", "ALBEDO",
                                           "FRAME",   "NEXT_FRAME", "SPEED_U", "SPEED_V", "ALPHA", "SKIN"};

// State shared by the script block handlers, the creation and removal functions and the lookups.
// Wdl_AddLayerEntityKeywords resets it as a whole.
struct LayerEntityState {
    // The entity finished last; the others follow through `next`.
    ENTITY* chain = nullptr;
    // Hidden records that are still in the layer list and in memory until the next purge.
    std::vector<LayerEntity*> removed;
    /// The records that the purge freed most recently, oldest overwritten first. A script that holds a pointer longer
    /// than that gets no silent 0 for a second removal, but the removal still leaves the freed memory alone.
    std::array<const void*, 256> freed{};
    // The place in `freed` that is written next; after 255 it goes back to 0.
    size_t next_freed = 0;
    // Set only between the start and the end of a script block. Null also when the entity could
    // not be made, and the block's parameters are then ignored.
    LayerEntity* defined = nullptr;
};
LayerEntityState entities;

bool IsSky(const ENTITY& entity) { return entity.flags2 & EntFlag2::SKY; }

// The sky bit takes the entity out of the normal layer passes, and Layers_DrawLateEntities draws
// it instead. The albedo is only a starting value: an ALBEDO line in a SKY block comes later and
// replaces it.
void MakeSky(ENTITY& entity) {
    entity.flags2 |= EntFlag2::SKY;
    entity.albedo = 0;
}

// Panels and texts share the handle index, so the kind is checked before the cast; a handle of
// theirs gives null.
LayerEntity* EntityForHandle(ObjectHandle handle) {
    LayerHead* head = Layer_ForHandle(handle);
    return head && head->kind == kLayerKindEntity ? reinterpret_cast<LayerEntity*>(head) : nullptr;
}

/// Loads the model; only a model that was loaded is kept over level changes.
bool LoadModel(ENTITY& entity, std::string_view file) {
    // Both tests are needed, as the next line writes to the model record.
    if (!Ent_Morph(entity, file) || !entity.model) return false;
    entity.model->flags |= kModelPermanent;
    return true;
}

// FLAGS = name | name ...;
WdlResult ReadFlags(ENTITY& entity) {
    // Bits are only added, so several FLAGS lines in a block add up. An unknown name ends the
    // reading, but the flags before it stay set.
    while (Wdl_PeekParam()) {
        const auto name = Wdl_GetFlagParam();
        if (!name) return WdlResult::kFailed;
        const auto* flag =
            std::ranges::find_if(kFlags, [&](const EntityFlag& f) { return Str_EqualNoCase(f.name, name->text); });
        if (flag == std::end(kFlags)) return Wdl_Refuse("Flag unknown", name->text);
        uint32_t& word = flag->word == FlagWord::kFlags    ? entity.flags
                         : flag->word == FlagWord::kFlags2 ? entity.flags2
                                                           : entity.emask;
        word |= flag->value;
    }
    return WdlResult::kHandled;
}

// Reads one parameter and lets `find` look it up and store the result. `find` returns false for a
// name it cannot resolve, and the block then reports that name.
template <class Find>
WdlResult ReadNamed(Find find) {
    const auto param = Wdl_GetParam();
    if (!param) return WdlResult::kFailed;
    if (!find(param->text)) return Wdl_Refuse("Parameter unknown", param->text);
    return WdlResult::kHandled;
}

// The keyword must be in kNumberKeywords and also name a number field in the entity's field table,
// which gives the byte offset to write to. kUnknown means that this was no number keyword and lets
// the caller try the others; kFailed means that the number could not be read.
WdlResult ReadNumber(ENTITY& entity) {
    for (const char* keyword : kNumberKeywords) {
        if (!Wdl_KeywordIs(keyword)) continue;
        for (const WdlFieldDesc& field : Wdl_FieldTable(WdlType::kEntity)) {
            if (field.type != WdlType::kNumber || !Str_EqualNoCase(field.name, keyword)) continue;
            // The offset counts from the start of the ENTITY, not of the record around it. The
            // type check above matters, because the place is written as a var.
            auto& place = *reinterpret_cast<var*>(reinterpret_cast<std::byte*>(&entity) + field.place);
            return Wdl_KeywordNumber(keyword, place) ? WdlResult::kHandled : WdlResult::kFailed;
        }
    }
    return WdlResult::kUnknown;
}

// Handles one parameter of an ENTITY or SKY block. Numbers are tried before the named parameters,
// and a keyword that nothing accepts is refused together with the name of the entity.
WdlResult Wdl_LayerEntityParam() {
    LayerEntity* record = entities.defined;
    if (!record) return WdlResult::kIgnored;
    ENTITY& entity = record->body;
    // Goes to the head, not to the entity, since the layer passes read the layer there.
    if (Wdl_KeywordNumber("LAYER", record->head.layer)) return WdlResult::kHandled;
    if (Wdl_KeywordIndexedNumber("SKILL", entity.skill)) return WdlResult::kHandled;
    if (const WdlResult number = ReadNumber(entity); number != WdlResult::kUnknown) return number;
    if (Wdl_KeywordIs("FLAGS")) return ReadFlags(entity);
    if (Wdl_KeywordIs("TYPE")) {
        return ReadNamed([&](const char* file) { return LoadModel(entity, file); });
    }
    if (Wdl_KeywordIs("VIEW") || Wdl_KeywordIs("CLIENT_ID")) {
        return ReadNamed([&](const char* name) {
            entity.view = static_cast<VIEW*>(Obj_FindByName(name, ObjectKind::kView));
            return entity.view != nullptr;
        });
    }
    if (Wdl_KeywordIs("EVENT")) {
        return ReadNamed([&](const char* name) { return (entity.event = Func_Declare(name)) != nullptr; });
    }
    if (Wdl_KeywordIs("MATERIAL")) {
        return ReadNamed([&](const char* name) {
            entity.material = static_cast<MATERIAL*>(Obj_FindByName(name, ObjectKind::kMaterial));
            return entity.material != nullptr;
        });
    }
    return Wdl_Refuse("Keyword unknown", Str_View(record->head.name), Wdl_Keyword());
}

// Clears `defined` before finishing, so nothing can be added to the entity afterwards. The record
// gets its place only now, because a LAYER line may stand anywhere in the block.
void Wdl_LayerEntityEnd() {
    if (LayerEntity* record = std::exchange(entities.defined, nullptr)) Layer_FinishEntity(*record);
}

// ENTITY name {   and   SKY name {
WdlResult Wdl_LayerEntityStart() {
    const bool sky = Wdl_KeywordIs("SKY");
    const auto name = Wdl_GetParam();
    if (!name) return WdlResult::kFailed;
    // Comes before the entity is made, so that the handlers are already set if that fails; with
    // `defined` null they ignore the parameters and the end of the block.
    Wdl_BeginBlock(Wdl_LayerEntityParam, Wdl_LayerEntityEnd);
    entities.defined = Layer_NewEntity(name->text);
    if (!entities.defined) return WdlResult::kFailed;
    ENTITY& entity = entities.defined->body;
    entity.flags |= EntFlag::kOutsideWorld;
    if (sky) MakeSky(entity);
    return WdlResult::kHandled;
}

// Pure address arithmetic: the entity lies kLayerEntityHeadSize bytes after the start of its
// record. Nothing is read, so a pointer to freed memory may be passed.
const void* RecordAt(const void* entity) { return reinterpret_cast<const std::byte*>(entity) - kLayerEntityHeadSize; }

bool IsWaiting(const void* record) { return std::ranges::find(entities.removed, record) != entities.removed.end(); }

/// Compares addresses only, since a removed record may have been freed.
bool IsListedEntity(const void* record) {
    for (const LayerHead* head : Layer_List()) {
        if (head == record) return head->kind == kLayerKindEntity;
    }
    return false;
}

// The heap may hand out a freed address again. Without this, a new entity at that address would
// count as removed.
void ForgetFreed(const void* record) { std::ranges::replace(entities.freed, record, nullptr); }

}  // namespace

// Gives null for entities of other kinds and for records no longer in the layer list. It asks for
// the object's kind first, so use Layer_IsRemovedEntity or Layer_IsLiveEntity for a pointer that
// may be stale.
LayerEntity* Layer_EntityOf(ENTITY* entity) {
    if (Obj_Kind(entity) != ObjectKind::kLayerEntity) return nullptr;
    auto* record = reinterpret_cast<LayerEntity*>(reinterpret_cast<std::byte*>(entity) - kLayerEntityHeadSize);
    return Layer_IsListed(record) ? record : nullptr;
}

// Makes a visible record with default values. A null or empty name, or a single space, makes it
// nameless. The caller still has to set the layer and call Layer_FinishEntity, which links it into
// the chain.
LayerEntity* Layer_NewEntity(const char* name) {
    const bool named = name && *name && !Str_EqualNoCase(name, " ");
    // Made before the record, so that a name that cannot be created leaves no record behind.
    POINTER* synonym = named ? Syn_Create(name, WdlType::kEntity) : nullptr;
    if (named && !synonym) return nullptr;
    auto* record =
        static_cast<LayerEntity*>(Obj_Create(nullptr, ObjectKind::kLayerEntity, sizeof(LayerEntity), Layer_List()));
    if (!record) return nullptr;
    ForgetFreed(record);
    record->head.kind = kLayerKindEntity;
    record->head.flags = kLayerVisible;
    record->entity = &record->body;
    Ent_Init(record->body);
    // Head and entity carry the same handle, so either leads back to this record through the
    // index.
    record->body.handle = record->head.handle;
    if (synonym) {
        // The name holds the entity in its own cell, which outlives the record: code and displays that read the name
        // read NULL once the record is gone.
        synonym->value = &record->body;
        if (const NameEntry* entry = ObjName_Peek(name)) record->head.name = entry->name;
    }
    record->body.name = record->head.name;
    return record;
}

// Needs the final layer in the head, because Layer_Insert places the record by it. Call it once
// the other values are set.
void Layer_FinishEntity(LayerEntity& record) {
    ENTITY& entity = record.body;
    entity.flags |= EntFlag::kOutsideWorld;
    Layer_Insert(record.head);
    entity.next = nullptr;
    // Panels and texts in between are passed over, so `next` points to the nearest entity behind
    // this one in the layer list, or is null.
    for (LayerHead* after = record.head.next; after; after = after->next) {
        if (after->kind == kLayerKindEntity) {
            entity.next = &reinterpret_cast<LayerEntity*>(after)->body;
            break;
        }
    }
    entities.chain = &entity;
}

// Both parameters are unused. The entity is not yet in the chain; Layer_EntityDefine completes it
// from the fields that were filled in meanwhile.
ENTITY* Layer_EntityCreateEmpty(ENTITY*, const char*) {
    LayerEntity* record = Layer_NewEntity(nullptr);
    return record ? &record->body : nullptr;
}

// Takes the model file and the layer from the entity's own fields. The layer is copied to the head
// before Layer_FinishEntity, which sorts by it. Returns null in either case.
const char* Layer_EntityDefine(ENTITY* entity) {
    LayerEntity* record = Layer_EntityOf(entity);
    if (!record) return nullptr;
    entity->flags |= EntFlag::kOutsideWorld;
    if (entity->model_file && *entity->model_file) LoadModel(*entity, entity->model_file);
    record->head.layer = entity->layer;
    Layer_FinishEntity(*record);
    return nullptr;
}

// Does in one call what the other two ways do in steps. A model that cannot be loaded does not
// stop it: the entity is still placed and returned. Null comes back only when no record could be
// made.
ENTITY* Layer_CreateEntity(const char* model_file, uint32_t flags2, var layer) {
    LayerEntity* record = Layer_NewEntity(nullptr);
    if (!record) return nullptr;
    ENTITY& entity = record->body;
    entity.flags |= EntFlag::kOutsideWorld;
    if (flags2 & EntFlag2::SKY) MakeSky(entity);
    if (model_file && *model_file) LoadModel(entity, model_file);
    record->head.layer = layer;
    entity.flags2 |= flags2 | EntFlag2::SHOW;
    Layer_FinishEntity(*record);
    return &entity;
}

// Draws the sky entities that Layer_DrawObject leaves out, in the order of the list. Removed ones
// no longer have the visible flag and are passed over.
void Layers_DrawLateEntities() {
    for (LayerHead* head : Layer_List()) {
        if (head->kind != kLayerKindEntity || !(head->flags & kLayerVisible)) continue;
        ENTITY& entity = reinterpret_cast<LayerEntity*>(head)->body;
        if (IsSky(entity)) Ent_Render(entity, head->layer);
    }
}

// The record stays in memory and in the list, so a pass that is under way can go on over it. A
// second call for the same entity does nothing, which keeps it from being queued twice.
void Layer_RemoveEntity(ENTITY& entity) {
    LayerEntity* record = Layer_EntityOf(&entity);
    if (!record || IsWaiting(record)) return;
    record->head.flags &= ~kLayerVisible;
    entity.flags2 &= ~EntFlag2::SHOW;
    entities.removed.push_back(record);
}

void Layer_PurgeRemovedEntities() {
    // The queue is emptied before the loop, so a removal made while an entity is purged goes into
    // a new queue for the next purge instead of changing the one being walked.
    for (LayerEntity* record : std::exchange(entities.removed, {})) {
        // A record may have left the list in another way since it was queued; it is then not
        // touched again.
        if (!Layer_IsListed(record)) continue;
        ENTITY* removed = &record->body;
        // Takes the entity out of the chain while its `next` can still be read. If A leads to B
        // and B to C, removing B makes A lead to C. The whole list is searched, as more than one
        // entity may point to the removed one.
        if (entities.chain == removed) entities.chain = removed->next;
        for (LayerHead* head : Layer_List()) {
            if (head->kind != kLayerKindEntity) continue;
            ENTITY& other = reinterpret_cast<LayerEntity*>(head)->body;
            if (other.next == removed) other.next = removed->next;
        }
        Ent_Purge(*removed);
        // Sets names that refer to the entity to null before its memory goes, so that scripts do
        // not reach it through them.
        Syn_ClearRefs(removed);
        Layer_Remove(record->head);
        // From here on the pointer serves only as an address to compare with.
        entities.freed[entities.next_freed] = record;
        entities.next_freed = (entities.next_freed + 1) % entities.freed.size();
    }
}

// Frees nothing: a record that was still waiting stays in the list, hidden, and later purges no
// longer know of it.
void Layer_ForgetRemovedEntities() {
    entities.removed.clear();
    entities.freed = {};
}

// True while the entity waits for the purge and for as long as its address is among the last 256
// freed. It takes stale pointers, as it never reads what they point to.
bool Layer_IsRemovedEntity(const void* entity) {
    if (!Ptr_IsValid(entity)) return false;  // nor may a small number meet an empty place among the freed
    const void* record = RecordAt(entity);
    if (IsWaiting(record)) return true;
    // Making a layer entity takes its address off this list, so no listed entity is on it.
    return std::ranges::find(entities.freed, record) != entities.freed.end();
}

// An entity that waits for the purge is still listed but no longer counts as live. Null gives
// false, since no listed record has the address worked out from it.
bool Layer_IsLiveEntity(const void* entity) {
    const void* record = RecordAt(entity);
    return IsListedEntity(record) && !IsWaiting(record);
}

// Starts with an empty state, so it has to run before any layer entity is made. Both keywords
// share one start handler, which tells them apart by the keyword.
void Wdl_AddLayerEntityKeywords() {
    entities = {};
    Wdl_AddBlockKeyword("ENTITY", Wdl_LayerEntityStart);
    Wdl_AddBlockKeyword("SKY", Wdl_LayerEntityStart);
    // Lookups give the entity inside the record, which is what scripts hold. A removed entity can
    // still be found by its handle until the purge.
    Obj_SetKindLookup(ObjectKind::kLayerEntity, {.for_handle = [](ObjectHandle handle) -> void* {
                                                     LayerEntity* record = EntityForHandle(handle);
                                                     return record ? &record->body : nullptr;
                                                 },
                                                 .first = [] { return static_cast<void*>(entities.chain); }});
}

}  // namespace tesmar
