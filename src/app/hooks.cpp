// One function for each layer that calls up.
#include "app/hooks.h"

#include <cstdlib>

#include "api/function_table.h"
#include "api/watch_text.h"
#include "app/frame.h"
#include "app/frame_timer.h"
#include "app/media.h"
#include "app/save_order.h"
#include "app/shutdown.h"
#include "app/window/main_window.h"
#include "collision/collide.h"
#include "collision/events.h"
#include "collision/scan/scan.h"
#include "collision/shapes/container.h"
#include "core/hooks.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/hit_info.h"
#include "core/objects/strings.h"
#include "generated/constants/scan_modes.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/capture.h"
#include "gfx/device/device.h"
#include "gfx/material/material.h"
#include "media/sound/positional.h"
#include "net/session.h"
#include "net/values.h"
#include "physics/world/physics_world.h"
#include "render/decal/decals.h"
#include "render/effect/stage_pass.h"
#include "render/frame/frame_render.h"
#include "render/frame/view_passes.h"
#include "render/light/lights.h"
#include "render/particle/particle_draw.h"
#include "render/particle/particles.h"
#include "render/pick/pick.h"
#include "render/render_hooks.h"
#include "render/shadow/floor.h"
#include "render/shadow/stencil_shadow.h"
#include "script/hooks.h"
#include "script/operands/pointers.h"
#include "ui/layers/layer_entity.h"
#include "ui/text/text.h"
#include "world/entity/entity.h"
#include "world/entity/entity_pool.h"
#include "world/level/level.h"
#include "world/model/model_record.h"
#include "world/save/saved_game.h"
#include "world/view/view.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// The pointers let core call up into the frame code without depending on it. Whoever calls
// progress_update must expect network traffic, a script call to on_level and drawing to take place
// inside that call, since Frame_ShowProgress does all three.
void ConnectCore() {
    ScriptApi_Install(api::kFunctionTable, api::kWdlEntries, api::kUnlistedFunctions);
    core_hooks.free_script_objects = Engine_FreeObjects;
    core_hooks.frame_client = Frame_Client;
    core_hooks.progress_update = Frame_ShowProgress;
}

/// The ground under the watched entity, for its debugging text: a trace straight down that the entity makes itself,
/// in SHADOW_MODE, past itself and invisible entities, reading the texture. `me`, `you` and MOVE_MODE stay the
/// scripts'.
std::optional<WatchedGround> TraceWatchedGround(ENTITY& entity) {
    constexpr uint32_t kGroundTraceBits = 0x44000400;
    constexpr var kDepth = Var_FromInt(1000);
    // The trace ends 1000 units straight below the entity's origin: from a z of 50 it runs down to
    // -950. Ground deeper than that counts as no ground.
    const VECTOR below = {entity.pos.x, entity.pos.y, Var_Sub(entity.pos.z, kDepth)};
    // The bits are joined as unsigned, because a var is signed; the casts keep the bit pattern and
    // leave shadow_mode itself untouched.
    const var mode = static_cast<var>(static_cast<uint32_t>(ev::shadow_mode) | kGroundTraceBits);
    // The trace reads and writes the globals that scripts use, so they are saved first. A return
    // added between here and the restoring lines would leave the scripts with the wrong `me`.
    ENTITY* const me = std::exchange(engine.me, &entity);
    ENTITY* const you = engine.you;
    const var move_mode = ev::move_mode;
    Collide_Trace(entity.pos, below, mode);
    std::optional<WatchedGround> ground;
    // After a hit, engine.you is what the trace struck, so it has to be read before the scripts'
    // own `you` is put back. With trace_hit at 0 the result stays empty and engine.hit is not
    // touched.
    if (ev::trace_hit != 0) ground = WatchedGround{engine.you, Var_ToInt(engine.hit->triangle)};
    engine.me = me;
    engine.you = you;
    ev::move_mode = move_mode;
    return ground;
}

void ConnectScripts() {
    Script_Hooks().count_object = Win_CountObject;
    Script_Hooks().watch_text = Diag_WatchText;
    watch_hooks.trace_ground = TraceWatchedGround;
    watch_hooks.take_contact = Collide_TakeContact;
    Str_AddRemoveListener([](STRING* string) { Syn_ClearRefs(string); });
}

void ConnectWorld() {
    Script_Hooks().level_loaded = Level_IsLoaded;
    // An entity's own name wins, even an empty one; only a null name falls back to the file name
    // of its model, which must then exist. The text isn't copied, so it lasts no longer than the
    // entity or model that owns it.
    Script_Hooks().entity_label = [](const ENTITY* entity) {
        return entity->name ? entity->name : entity->model->file_name;
    };
    // The outcome goes back through the script variable `result`, as kVarOne or 0, because scripts
    // count in fixed point and a plain 1 would be a tiny fraction.
    Script_Hooks().process_request = [] { ev::result = Game_RunRequest() ? kVarOne : 0; };
    Engine_SetSaveOrder();
}

void ConnectGraphics() {
    core_hooks.message_box = D3D_MessageBox;
    Script_Hooks().screenshot = [](const char* name, int number) { Screenshot_Request(name, number); };
    // The script layer hands over an untyped pointer. It is dereferenced unchecked, so it must be
    // a TEXT and not null.
    Script_Hooks().text_strings = [](void* text) { return Txt_Slots(*static_cast<TEXT*>(text)); };
    world_hooks.layers.remove_entity = Layer_RemoveEntity;
    Str_AddRemoveListener(Mtl_ForgetString);
    world_hooks.layers.is_live_entity = Layer_IsLiveEntity;
    render_hooks.draw_script_skies = Layers_DrawLateEntities;
}

void ConnectRendering() {
    world_hooks.render.place_views = Views_Place;
    view_passes.pick_begin = Pick_Begin;
    view_passes.pick_mesh = Pick_TestMesh;
    view_passes.pick_fan = Pick_TestFan;
    view_passes.pick_sprite = Pick_TestSprite;
    view_passes.pick_result = Pick_Result;
    view_passes.frame_lights = Light_FrameStart;
    view_passes.finish_lights = Light_FrameEnd;
    view_passes.object_lights = Light_SetupObject;
    view_passes.light_color = Light_ObjectColor;
    view_passes.light_boxes = Light_DrawBoxes;
    view_passes.fan_centres = Light_WantsFanCentres;
    view_passes.surface_sun = Light_SetSurfaceSun;
    World_AddLevelListener(LevelEvent::kReset, Render_FreeLevel);
    // Closing does more than a reset: views outlast the level, so each listed view also drops its
    // genius, which would otherwise point into the level that has gone.
    World_AddLevelListener(LevelEvent::kClosed, [] {
        Render_FreeLevel();
        for (VIEW* view : View_List()) view->genius = nullptr;
    });
    // These three cover objects removed one at a time while views go on living, so that no view is
    // left holding a pointer to them.
    World_AddRemoveListener(Views_ForgetEntity);
    Bmap_AddRemoveListener(Views_ForgetBitmap);
    Mtl_AddRemoveListener(Views_ForgetMaterial);
}

// Lambdas stand where a hook's signature differs from the function behind it, or where an argument
// is fixed. rebuild_shape and update_shape thus end in the same function, the first with 0 as its
// second argument.
void ConnectPhysics() {
    CollisionHooks& hooks = world_hooks.collision;
    hooks.open_world = [] { Phys_Open(); };
    hooks.close_world = Phys_Close;
    hooks.open_shape = Phys_OpenEntity;
    hooks.close_shape = Phys_CloseEntity;
    hooks.rebuild_shape = [](ENTITY& entity) { Phys_UpdateEntityShape(entity, 0); };
    // The shape is used without a check, so this hook is only for entities that have one.
    hooks.move_shape = [](ENTITY& entity) { entity.shape->PlaceGeoms(); };
    hooks.update_shape = Phys_UpdateEntityShape;
    hooks.scan_path_nodes = [](const VECTOR& position, const ANGLE& angles, const VECTOR& range) {
        return Scan_Entities(position, angles, range, SCAN_NODES);
    };
    Script_Hooks().move = [](const var* relative, const var* absolute) {
        // Without a valid `me` the move instruction does nothing. The pointers are reinterpreted,
        // not converted, so each vector a script passes must be three consecutive vars in x, y, z
        // order.
        if (Ent_IsEntity(engine.me)) {
            Collide_MoveInstruction(reinterpret_cast<const VECTOR*>(relative),
                                    reinterpret_cast<const VECTOR*>(absolute));
        }
    };
}

void ConnectParticles() {
    World_AddLevelListener(LevelEvent::kReset, Particle_Open);
    World_AddLevelListener(LevelEvent::kClosed, Particle_Close);
    World_AddRemoveListener(Particle_ForgetCreator);
    world_hooks.render.kill_particles = Particle_KillChain;
    view_passes.particles = Particle_DrawAll;
    view_passes.decals = Decal_DrawObject;
    // EMIT makes classic particles, which a positive count selects, still and white at first.
    Script_Hooks().emit = [](void* function, int32_t count, const var* position) {
        // The sign of the count is dropped, so -20 and 20 both emit 20 classic particles. The
        // position turns from fixed point to float, and without a valid `me` the particles have no
        // creator.
        Particle_Emit({.kind = EmitKind::kEffect,
                       .function = function,
                       .count = std::abs(count),
                       .position = {Var_ToFloat(position[0]), Var_ToFloat(position[1]), Var_ToFloat(position[2])},
                       .velocity = {},
                       .creator = Ent_IsEntity(engine.me) ? engine.me : nullptr,
                       .data = {}});
    };
}

// Light_Init runs at once, while the rest is only registered for later. Lights open at kRead,
// whereas particles open already at kReset; the passes that light a view are connected in
// ConnectRendering.
void ConnectLights() {
    Light_Init();
    World_AddLevelListener(LevelEvent::kRead, Light_OpenLevel);
    World_AddLevelListener(LevelEvent::kClosed, Light_CloseLevel);
    World_AddRemoveListener(Light_RemoveEntity);
    world_hooks.render.init_lighting = Light_InitEntity;
    world_hooks.render.update_light = Light_UpdateEntity;
    view_passes.effect_lights = Light_EffectConstants;
}

void ConnectShadows() {
    Shadow_Reset();
    world_hooks.render.init_shadow = Shadow_InitEntity;
    world_hooks.render.keep_shadow = Shadow_DecalKeep;
    world_hooks.render.release_shadow = Shadow_DecalRelease;
    World_AddLevelListener(LevelEvent::kClosed, Shadow_FreeVolumeBuffer);
    view_passes.shadow_mode = Shadow_SelectMode;
    view_passes.frame_shadows = Shadow_FollowMode;
    view_passes.shadow_volume = ShadowVolume_RenderObject;
    view_passes.stencil_shade = [](ViewState& view) { Shadow_ShadeStencil(view); };
    view_passes.stencil_overlay = Shadow_StencilPass;
    // The hook carries only the view and its source; the third argument is taken from the view's
    // TRANSLUCENT flag at the time of each call.
    view_passes.stage_pass = [](ViewState& view, BMAP* source) {
        View_StagePass(view, source, view.Has(ViewFlag::TRANSLUCENT));
    };
}

void ConnectNet() {
    NetHooks& hooks = world_hooks.net;
    hooks.clock = net::Net_StampClock;
    hooks.announce_creation = net::Net_AnnounceCreation;
    hooks.request_creation = net::Net_RequestCreation;
    hooks.announce_removal = net::Net_AnnounceRemoval;
    hooks.announce_bones = net::Net_SendAnimate;
    hooks.send_now = net::Net_SendNow;
    hooks.note_motion = net::Net_NoteMotion;
    EntSound_Hooks().forward = net::Net_SendSound;
    // WaitUntilFrameIsDue calls this on each round of its loop, and at least once per wait, so
    // packets are served even when the frame is already due.
    frame_wait_work = net::Net_Poll;
    World_AddLevelListener(LevelEvent::kReady, net::Net_OnLevelLoaded);
    World_AddLevelListener(LevelEvent::kCleared, net::Net_ClearBuffers);
    World_AddRemoveListener(net::Net_ForgetEntity);
    Str_AddRemoveListener(net::Net_ForgetString);
}

}  // namespace

// The order here is also the order in which listeners are registered: for kClosed, particles,
// lights and shadows come before Render_FreeLevel, and for removed strings, scripts come before
// materials and the network. Each function fills its own fields of the shared tables, so none
// overwrites another's.
void Engine_InstallHooks() {
    ConnectCore();
    ConnectScripts();
    ConnectWorld();
    ConnectPhysics();
    ConnectGraphics();
    ConnectParticles();
    ConnectLights();
    ConnectShadows();
    Media_InstallHooks();
    ConnectNet();
    ConnectRendering();
}

}  // namespace tesmar
