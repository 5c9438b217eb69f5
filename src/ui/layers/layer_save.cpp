// Each object is one record of words, and one reader serves both passes of a load: the check reads into scratch
// copies, the restore into the objects. Pointers are saved as handles, -1 for none, and only handles of the right
// kind are taken back; one whose object is gone gives null. Of an entity's block, the pointers that it holds stay those
// of the running game.
#include "ui/layers/layer_save.h"

#include <cstring>
#include <vector>

#include "core/files/save_buffer.h"
#include "core/objects/object.h"
#include "script/function.h"
#include "script/operands/pointers.h"
#include "ui/layers/layer_entity.h"
#include "ui/panel/panel.h"
#include "ui/text/text.h"
#include "world/entity/entity_flags.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

enum class Pass { kCheck, kRestore };

constexpr int32_t kNone = -1;
constexpr size_t kEntityBlockStart = offsetof(ENTITY, model_file);
constexpr size_t kEntityBlockSize = offsetof(ENTITY, event) - kEntityBlockStart;
static_assert(kEntityBlockSize == 564);

enum class Selection { kScreen, kViewEntities, kSkyEntities };

/// Whether a saved game holds the object in that section. A removed layer entity that waits to be freed holds none.
bool Selected(const LayerHead& head, Selection selection) {
    if (head.kind != kLayerKindEntity) return selection == Selection::kScreen;
    const ENTITY& entity = reinterpret_cast<const LayerEntity&>(head).body;
    if (!Layer_IsLiveEntity(&entity)) return false;
    const bool sky = entity.flags2 & EntFlag2::SKY;
    return selection == (sky ? Selection::kSkyEntities : Selection::kViewEntities);
}

void PutObject(const void* object) { SaveBuf_PutInt(object ? static_cast<int32_t>(Obj_Handle(object)) : kNone); }

void PutFunction(const void* function) { SaveBuf_PutInt(function ? Func_ToHandle(function) : kNone); }

template <class T>
T* ObjectFor(int32_t handle, WdlType type) {
    return handle == kNone ? nullptr : static_cast<T*>(Obj_FromTypedHandle(type, static_cast<uint32_t>(handle)));
}

void* FunctionFor(int32_t handle) { return handle == kNone ? nullptr : Func_FromHandle(handle); }

/// A word that the field cannot have saved fails the check: the record is not the one that this object saved.
void Expect(Pass pass, bool fits) {
    if (pass == Pass::kCheck && !fits) SaveBuf_Reader().Fail();
}

/// The script's functions cannot go, so a function handle must name one.
void GetFunction(Pass pass, void*& target) {
    const int32_t handle = SaveBuf_GetInt();
    void* function = FunctionFor(handle);
    Expect(pass, handle == kNone || function);
    if (pass == Pass::kRestore) target = function;
}

/// Reads a word into `target` while restoring; a check only reads.
template <class T>
void Get(Pass pass, T& target) {
    const int32_t word = SaveBuf_GetInt();
    if (pass == Pass::kRestore) std::memcpy(&target, &word, sizeof word);
}

/// An object may have been removed since the game was saved, and its handle then gives null; a handle of another kind
/// fails the check.
template <class T>
void GetObject(Pass pass, T*& target, WdlType type) {
    const int32_t handle = SaveBuf_GetInt();
    Expect(pass, handle == kNone || Obj_HandleFitsType(type, static_cast<uint32_t>(handle)));
    if (pass == Pass::kRestore) target = ObjectFor<T>(handle, type);
}

void SaveText(TEXT& text) {
    for (var word : {text.head.pos_x, text.head.pos_y, static_cast<var>(text.head.flags), text.size_y, text.offset_y,
                     text.size_x, static_cast<var>(text.reserved)}) {
        SaveBuf_PutInt(word);
    }
    PutObject(text.font);
    for (STRING* slot : Txt_Slots(text)) PutObject(slot);
}

void LoadText(TEXT& text, Pass pass) {
    Get(pass, text.head.pos_x);
    Get(pass, text.head.pos_y);
    Get(pass, text.head.flags);
    Get(pass, text.size_y);
    Get(pass, text.offset_y);
    Get(pass, text.size_x);
    Get(pass, text.reserved);
    GetObject(pass, text.font, WdlType::kFont);
    for (STRING*& slot : Txt_Slots(text)) GetObject(pass, slot, WdlType::kString);
}

void SavePanel(const PANEL& panel) {
    SaveBuf_PutInt(panel.head.pos_x);
    SaveBuf_PutInt(panel.head.pos_y);
    SaveBuf_PutInt(static_cast<int32_t>(panel.head.flags));
    PutFunction(panel.event);
    PutObject(panel.bmap);
    SaveBuf_PutInt(panel.alpha);
    SaveBuf_PutBlock(&panel.scale_x, offsetof(PANEL, mouse_map) - offsetof(PANEL, scale_x));
    for (const PanelButton* button = panel.buttons; button; button = button->next) {
        SaveBuf_PutInt(button->counter);
        SaveBuf_PutInt(button->state);
    }
}

void LoadPanel(PANEL& panel, Pass pass) {
    Get(pass, panel.head.pos_x);
    Get(pass, panel.head.pos_y);
    Get(pass, panel.head.flags);
    GetFunction(pass, panel.event);
    GetObject(pass, panel.bmap, WdlType::kBmap);
    Get(pass, panel.alpha);
    constexpr size_t kBlock = offsetof(PANEL, mouse_map) - offsetof(PANEL, scale_x);
    if (pass == Pass::kRestore) {
        SaveBuf_GetBlock(&panel.scale_x, kBlock);
    } else {
        SaveBuf_Skip(kBlock);
    }
    for (PanelButton* button = panel.buttons; button; button = button->next) {
        Get(pass, button->counter);
        Get(pass, button->state);
    }
}

void SaveEntity(const LayerEntity& record) {
    SaveBuf_PutInt(record.head.pos_x);
    SaveBuf_PutInt(record.head.pos_y);
    SaveBuf_PutInt(static_cast<int32_t>(record.head.flags));
    SaveBuf_PutBlock(reinterpret_cast<const std::byte*>(&record.body) + kEntityBlockStart, kEntityBlockSize);
    PutFunction(record.body.event);
    PutObject(record.body.view);
    PutObject(record.body.material);
}

void LoadEntity(LayerEntity& record, Pass pass) {
    Get(pass, record.head.pos_x);
    Get(pass, record.head.pos_y);
    Get(pass, record.head.flags);
    ENTITY& entity = record.body;
    if (pass == Pass::kRestore) {
        // The block holds pointers of the game that saved it; the running game's own stay.
        const ENTITY live = entity;
        SaveBuf_GetBlock(reinterpret_cast<std::byte*>(&entity) + kEntityBlockStart, kEntityBlockSize);
        entity.model_file = live.model_file;
        entity.view = live.view;
        entity.material = live.material;
        entity.attached_file = live.attached_file;
    } else {
        SaveBuf_Skip(kEntityBlockSize);
    }
    GetFunction(pass, entity.event);
    GetObject(pass, entity.view, WdlType::kView);
    GetObject(pass, entity.material, WdlType::kMaterial);
}

void Save(Selection selection) {
    for (LayerHead* head : Layer_List()) {
        if (!Selected(*head, selection)) continue;
        if (head->kind == kLayerKindText) SaveText(reinterpret_cast<TEXT&>(*head));
        if (head->kind == kLayerKindPanel) SavePanel(reinterpret_cast<PANEL&>(*head));
        if (head->kind == kLayerKindEntity) SaveEntity(reinterpret_cast<LayerEntity&>(*head));
    }
}

bool Load(Selection selection, Pass pass) {
    for (LayerHead* head : Layer_List()) {
        if (!Selected(*head, selection)) continue;
        if (head->kind == kLayerKindText) LoadText(reinterpret_cast<TEXT&>(*head), pass);
        if (head->kind == kLayerKindPanel) LoadPanel(reinterpret_cast<PANEL&>(*head), pass);
        if (head->kind == kLayerKindEntity) LoadEntity(reinterpret_cast<LayerEntity&>(*head), pass);
        if (!SaveBuf_Ok()) return false;
    }
    return SaveBuf_Ok();
}

}  // namespace

void Layers_SaveScreenObjects() { Save(Selection::kScreen); }
bool Layers_LoadScreenObjects() { return Load(Selection::kScreen, Pass::kRestore); }
bool Layers_CheckScreenObjects() { return Load(Selection::kScreen, Pass::kCheck); }

void Layers_SaveViewEntities() { Save(Selection::kViewEntities); }
bool Layers_LoadViewEntities() { return Load(Selection::kViewEntities, Pass::kRestore); }
bool Layers_CheckViewEntities() { return Load(Selection::kViewEntities, Pass::kCheck); }

void Layers_SaveSkyEntities() { Save(Selection::kSkyEntities); }
bool Layers_LoadSkyEntities() { return Load(Selection::kSkyEntities, Pass::kRestore); }
bool Layers_CheckSkyEntities() { return Load(Selection::kSkyEntities, Pass::kCheck); }

}  // namespace tesmar
