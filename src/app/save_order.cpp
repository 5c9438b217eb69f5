// Files hold their sections in this order. The entities come first, because other sections refer to them by handle.
#include "app/save_order.h"

#include "generated/constants/save_sections.h"
#include "gfx/material/material.h"
#include "physics/save/physics_section.h"
#include "script/events/event_slots.h"
#include "script/operands/pointers.h"
#include "script/tasks/scheduler.h"
#include "ui/layers/layer_save.h"
#include "world/save/level_sections.h"
#include "world/save/variable_sections.h"
#include "world/view/view_save.h"

namespace tesmar {
namespace {

/// For a reader that takes whatever it finds; the marker behind the section tells whether it was all there.
template <void (*load)()>
bool Unfailing() {
    load();
    return true;
}

}  // namespace

void Engine_SetSaveOrder() {
    Save_SetSections({
        Save_LevelSection(),
        Phys_SaveSection(),
        Save_VariableSection(),
        Save_InfoSection(),
        Save_StringSection(),
        Save_BitmapSection(),
        {.mode = SV_POINTERS, .save = Syn_SaveAll, .load = Unfailing<Syn_LoadAll>, .check = Syn_CheckAll},
        Save_EngineVariableSection(),
        {.mode = SV_KEYS,
         .save = Event_SaveSlots,
         .load = Unfailing<Event_LoadSlots>,
         .check = Event_CheckSlots,
         .has_marker = false},
        {.mode = SV_FUNCTIONS,
         .save = Sched_SaveTasks,
         .load = Sched_LoadTasks,
         .check = [] { return Sched_CheckTasks(Save_EntityComesBack); }},
        {.mode = SV_PANELS,
         .save = Layers_SaveScreenObjects,
         .load = Layers_LoadScreenObjects,
         .check = Layers_CheckScreenObjects},
        // The views and the layer entities share one section, and so one marker.
        {.mode = SV_VIEWS, .save = Views_Save, .load = Views_Load, .check = Views_Check, .has_marker = false},
        {.mode = SV_VIEWS,
         .save = Layers_SaveViewEntities,
         .load = Layers_LoadViewEntities,
         .check = Layers_CheckViewEntities},
        {.mode = SV_SKY,
         .save = Layers_SaveSkyEntities,
         .load = Layers_LoadSkyEntities,
         .check = Layers_CheckSkyEntities},
        {.mode = SV_MATERIAL, .save = Mtl_SaveAll, .load = Mtl_LoadAll, .check = Mtl_CheckAll},
        Save_PathSection(),
        Save_StructSection(),
    });
}

}  // namespace tesmar
