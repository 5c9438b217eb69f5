// Who has to forget what: a removed bitmap leaves the panels, a removed font the texts and number displays, a removed
// STRING the texts, number displays and layer entities, a removed material or view the layer entities, and a removed
// panel the mouse. Panel elements also let go of the variables inside any removed panel, text, view, material or
// entity, but for the entities that a loaded game brings back.
#include "ui/ui.h"

#include <utility>
#include <vector>

#include "core/objects/strings.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/font/font.h"
#include "gfx/material/material.h"
#include "ui/layers/layer_entity.h"
#include "ui/mouse/mouse.h"
#include "ui/panel/panel.h"
#include "ui/panel/panel_definition.h"
#include "ui/text/text.h"
#include "ui/text/text_definition.h"
#include "world/entity/entity_fields.h"
#include "world/entity/entity_pool.h"
#include "world/model/bones.h"
#include "world/view/view.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

void OnLayerObjectRemoved(LayerHead& object) {
    if (object.kind == kLayerKindPanel) {
        Mouse_ForgetPanel(reinterpret_cast<PANEL*>(&object));
        Pans_ForgetMemory(&object, sizeof(PANEL));
    }
    if (object.kind == kLayerKindText) Pans_ForgetMemory(&object, sizeof(TEXT));
    if (object.kind == kLayerKindEntity) {
        Pans_ForgetMemory(&object, sizeof(LayerEntity));
        ENTITY& entity = reinterpret_cast<LayerEntity&>(object).body;
        Mouse_ForgetEntity(&entity);
        Ent_FreeBones(entity);
    }
}

void OnBitmapRemoved(BMAP* bitmap) { Pans_ForgetBitmap(bitmap); }

void OnFontRemoved(FONT* font) {
    Pans_ForgetFont(font);
    Txts_ForgetFont(font);
}

// Entities that a loaded game removed, and the handles they had: those it does not bring back are forgotten when it is
// done.
std::vector<std::pair<ENTITY*, ObjectHandle>> replaced_entities;

void OnEntityRemoved(ENTITY& entity) {
    Mouse_ForgetEntity(&entity);
    if (World_IsReplacing()) {
        replaced_entities.emplace_back(&entity, entity.handle);
    } else {
        Pans_ForgetMemory(&entity, sizeof(ENTITY));
    }
}

void ForgetEntitiesNotBack() {
    for (const auto& [entity, handle] : std::exchange(replaced_entities, {})) {
        if (Obj_Find(handle) != entity) Pans_ForgetMemory(entity, sizeof(ENTITY));
    }
}

template <class Visit>
void ForEachLayerEntity(Visit visit) {
    for (LayerHead* object : Layer_List()) {
        if (object->kind == kLayerKindEntity) visit(reinterpret_cast<LayerEntity*>(object)->body);
    }
}

void OnStringRemoved(STRING* string) {
    Pans_ForgetString(string);
    Txts_ForgetString(string);
    ForEachLayerEntity([&](ENTITY& entity) { Ent_ForgetString(entity, string); });
}

// The world's entities forget their own; layer entities are the layers'.
void OnMaterialRemoved(MATERIAL* material) {
    Pans_ForgetMemory(material, sizeof(MATERIAL));
    ForEachLayerEntity([&](ENTITY& entity) {
        if (entity.material == material) entity.material = nullptr;
    });
}

void OnViewRemoved(VIEW* view) {
    Pans_ForgetMemory(view, sizeof(VIEW));
    ForEachLayerEntity([&](ENTITY& entity) {
        if (entity.view == view) entity.view = nullptr;
    });
}

}  // namespace

void Ui_Open() {
    Layer_ClearListeners();
    Layers_FreeAll();
    Mouse_Reset();
    Pan_ResetDefinition();
    Wdl_AddPanelKeywords();
    Wdl_AddTextKeywords();
    Wdl_AddLayerEntityKeywords();
    replaced_entities.clear();
    Layer_AddRemoveListener(OnLayerObjectRemoved);
    Bmap_AddRemoveListener(OnBitmapRemoved);
    Font_AddRemoveListener(OnFontRemoved);
    Str_AddRemoveListener(OnStringRemoved);
    Mtl_AddRemoveListener(OnMaterialRemoved);
    View_AddRemoveListener(OnViewRemoved);
    World_AddRemoveListener(OnEntityRemoved);
    // A loaded game brings other entities, and the panel under the mouse is found again in the next pass.
    World_AddLevelListener(LevelEvent::kCleared, Mouse_ResetPointers);
    World_AddLevelListener(LevelEvent::kReplaced, ForgetEntitiesNotBack);
    World_AddLevelListener(LevelEvent::kClosing, ForgetEntitiesNotBack);
}

void Ui_FreeAll() {
    Layer_ForgetRemovedEntities();
    for (LayerHead* object : Layer_List()) {
        if (object->kind == kLayerKindPanel) Pan_Remove(reinterpret_cast<PANEL*>(object));
        if (object->kind == kLayerKindText) Txt_Remove(reinterpret_cast<TEXT*>(object));
    }
    Layers_FreeAll();
    Pan_ResetDefinition();
    Txt_ResetParser();
    Mouse_Reset();
}

}  // namespace tesmar
