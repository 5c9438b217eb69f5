// The view list is drawn from its head. A visible view starts a chain, and the stage views that stand behind it follow
// whether they are visible or not; an invisible view that is nobody's stage ends the chain.
//
// Scripts run in the middle of this: the render events, material events and entity events. They may remove a view
// (a ViewHold keeps it readable), remove entities (DrawContext::Alive), or load a level, after which nothing of the old
// one is touched again and the frame ends early. A stage chain that loops back is drawn once.
#include "render/frame/frame_render.h"

#include <algorithm>
#include <vector>

#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "core/timer.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/device/device.h"
#include "gfx/device/video.h"
#include "gfx/material/material.h"
#include "gfx/state/viewport.h"
#include "render/draw_context.h"
#include "render/entity/dispatch.h"
#include "render/entity/draw_lists.h"
#include "render/entity/material_select.h"
#include "render/frame/render_timer.h"
#include "render/frame/view_passes.h"
#include "render/level/level_draw.h"
#include "render/level/level_faces.h"
#include "render/render_hooks.h"
#include "render/sky/sky_step.h"
#include "render/view/fog.h"
#include "render/view/view_setup.h"
#include "script/events/event_slots.h"
#include "script/run/calls.h"
#include "world/level/level.h"
#include "world/level/level_record.h"

namespace tesmar {
namespace {

struct FrameState {
    bool first_frame_done = false;
    bool in_portal = false;
    int views_drawn = 0;
    uint32_t number = 0;
    int mouse_x = 0, mouse_y = 0;

    BMAP* stage_buffers[2] = {};
    BMAP* stage_target = nullptr;

    bool heard = false;  // The listener has a position and time from an earlier view.
    Vec3 heard_position = {};
    double heard_time = 0;

    std::vector<const VIEW*> drawn;  // The views of this frame, so that a stage cycle ends.
};
FrameState frame;

/// The portal rectangle of a view that has not seen one yet.
constexpr PortalSighting kNoPortal = {{9999, 9999, -9999, -9999}, PortalAxis::kNone, 0};

bool Rendering() { return engine_state.video && D3D_HasDevice(); }

/// Ends the override of a view's material however the drawing of the view ends: refused by its event, cut short by a
/// script that loaded a level, or finished.
class MaterialHold {
public:
    explicit MaterialHold(ViewState& view) : view_(view) {}
    ~MaterialHold() { View_ReleaseMaterial(view_); }
    MaterialHold(const MaterialHold&) = delete;
    MaterialHold& operator=(const MaterialHold&) = delete;

private:
    ViewState& view_;
};

/// Calls one of the four render events. False if the scripts have loaded a level meanwhile.
bool CallRenderEvent(void* function, const ViewState& view) {
    if (function) Script_Call(function);
    return !view.Interrupted();
}

void BeginStats() {
    ev::num_visents = ev::num_vismappolys = ev::num_vistriangles = ev::num_visentpolys = 0;
    ev::num_entities = Var_FromInt(Ent_Count());
    D3D_UpdateDisplayVars();
    Fog_PackColors();
    frame.mouse_x = Var_ToInt(Var_Add(ev::mouse_pos.x, ev::mouse_spot.x));
    frame.mouse_y = Var_ToInt(Var_Add(ev::mouse_pos.y, ev::mouse_spot.y));
    if (!frame.first_frame_done) Diag_Printf("\n1st frame with %d MB", D3D_VideoMemoryMegabytes());
}

void EndFrame() {
    // The variable keeps a copy of itself in its second component, for code that reads it as a vector.
    ev_storage::records[ev_index::detail_size].values[1] = ev::detail_size;
    Video_ClearModeChanged();
    if (!frame.first_frame_done) Diag_Printf(" at %3.3f", App_Time());
    frame.first_frame_done = true;
}

/// The bitmap that a view draws into: its own, or one of two screen-sized ones when a stage works on its result.
BMAP* PrepareStage(VIEW& view) {
    if (view.stage) {
        View_LinkStage(view);
        View_CopyToStage(view);
    }
    if (view.bmap) return frame.stage_target = view.bmap;
    if (!view.stage || (view.stage->flags & ViewFlag::NOBUFFER)) return frame.stage_target = nullptr;
    const int next = frame.stage_target == frame.stage_buffers[0] ? 1 : 0;
    frame.stage_buffers[next] = Bmap_ScreenSized(frame.stage_buffers[next]);
    return frame.stage_target = frame.stage_buffers[next];
}

/// Binds or unbinds the view's targets. A cube map is drawn face by face, chosen by POS_X in face widths.
bool BindTargets(VIEW& view, BMAP* main, bool on) {
    engine.render_view = on ? &view : nullptr;
    if (!on) engine.render_target = main;
    if (main && (main->flags & kBmapCubeMap) && main->height > 0) {
        if (on) {
            view.face = std::clamp(Var_ToInt(view.pos_x) / main->height, 0, 5);
            view.pos_x = Var_Sub(view.pos_x, Var_FromInt(view.face * main->height));
        } else {
            view.pos_x = Var_Add(view.pos_x, Var_FromInt(view.face * main->height));
            view.face = 0;
        }
    }
    for (int target = kViewExtraTargets; target >= 1; --target) {
        if (BMAP* bitmap = view.targets[target - 1]) RenderTarget_Set(bitmap, on, 0, target);
    }
    return RenderTarget_Set(main, on, view.face, 0);
}

bool NeedsColorClear(const VIEW& view) {
    return !(view.flags & (ViewFlag::NOSKY | ViewFlag::WIREFRAME | ViewFlag::TRANSLUCENT | ViewFlag::NOBUFFER));
}

/// A WIREFRAME view drawn over another keeps the picture but not its depth: its outlines are seen from elsewhere (the
/// built-in map looks down from far above), and the depth of the view below would hide all of them.
void ClearView(const ViewState& state) {
    const VIEW& view = *state.view;
    const float depth = Var_ToFloat(view.depth);
    if (NeedsColorClear(view)) {
        View_Clear(state.camera.rect, ViewClear::ColorAndDepth, depth);
    } else if (frame.views_drawn == 0 || state.Has(ViewFlag::WIREFRAME)) {
        View_Clear(state.camera.rect, ViewClear::DepthOnly, depth);
    }
}

/// Draws the view's `portal` view behind the portal surfaces that the view saw in the frame before. In the frame of a
/// mode change there is none: what was seen before is of another size.
void DrawPortal(ViewState& parent) {
    VIEW& view = *parent.view;
    if (Render_ModeChanged() || frame.in_portal || view.seen_portal.rect.Empty()) {
        view.flags &= ~ViewFlag::PORTALVISIBLE;
        return;
    }
    view.flags |= ViewFlag::PORTALVISIBLE;
    VIEW* portal = view.portal;
    if (!portal || portal == &view || !View_IsListed(portal)) return;
    portal->portal_pos = view.portal_pos;
    portal->portal_normal = view.portal_normal;
    frame.in_portal = true;
    ViewState behind = View_Activate(*portal);
    behind.portal = view.seen_portal;
    behind.shadow_mode = ShadowMode::kNone;
    View_Render(behind);
    frame.in_portal = false;
    ++frame.views_drawn;
    View_Setup(parent);
}

bool MouseInView(const ViewState& state) {
    const VIEW& view = *state.view;
    if (ev::mouse_mode == 0 || !(view.flags & ViewFlag::SHOW) || (view.flags & (ViewFlag::NOPICK | ViewFlag::CHILD))) {
        return false;
    }
    const ScreenRect& r = state.camera.rect;
    return frame.mouse_x >= r.left && frame.mouse_x < r.right && frame.mouse_y >= r.top && frame.mouse_y < r.bottom;
}

/// The listener follows an AUDIBLE view; a second one in the same frame moves it without time, so at no speed.
void Listen(const ViewState& state) {
    if (!Level_IsLoaded() || !state.Has(ViewFlag::AUDIBLE)) return;
    const Vec3 position = state.camera.position;
    const double now = App_Time();
    Vec3 velocity = {};
    if (frame.heard && now > frame.heard_time) {
        velocity = (position - frame.heard_position) / static_cast<float>(now - frame.heard_time);
    }
    frame.heard = true;
    frame.heard_position = position;
    frame.heard_time = now;
    render_hooks.listen(position, velocity, state.camera.angles);
}

/// A PROCESS view draws no scene: its material's pass works over what the view before it drew.
void DrawProcessView(ViewState& state) {
    D3D_SetViewportRect(state.camera.rect);
    const MaterialHold material(state);
    if (!View_ApplyMaterial(state, state.view->material)) return;
    BMAP* source = engine.render_target ? engine.render_target : engine.render_stencil;
    if (D3D_BeginScene()) view_passes.stage_pass(state, source);
}

/// Draws one view of the list. False if its targets could not be switched back.
bool DrawView(VIEW& view) {
    if (!frame.first_frame_done) Diag_Printf(".");
    BMAP* main = PrepareStage(view);
    if (!BindTargets(view, main, true)) {
        BindTargets(view, main, false);
        return true;
    }
    ViewState state = View_Activate(view);
    if (view.flags & ViewFlag::PROCESS) {
        DrawProcessView(state);
    } else {
        D3D_SetViewportRect(state.camera.rect);
        ClearView(state);
        {
            const RenderTimer portals(ev::time_portals, RenderTimer::kBegin, RenderTimer::kAlways);
            DrawPortal(state);
        }
        view.seen_portal = kNoPortal;
        state.picking = MouseInView(state);
        state.shadow_mode = (view.flags & ViewFlag::NOSHADOW) ? ShadowMode::kNone : view_passes.shadow_mode(state);
        View_Render(state);
        if (!state.Interrupted()) {
            Listen(state);
            if (state.picking) engine.mouse_ent = view_passes.pick_result();
            if ((Var_ToInt(ev::d3d_lines) & 1) || state.Has(ViewFlag::WIREFRAME)) view_passes.light_boxes(state);
        }
        if (state.sky.seen) {
            view.flags |= ViewFlag::SKYVISIBLE;
        } else {
            view.flags &= ~ViewFlag::SKYVISIBLE;
        }
        ++frame.views_drawn;
    }
    return BindTargets(view, main, false);
}

/// False if a view could not be unbound, which ends the frame without its last steps.
bool DrawViewList() {
    const ViewHold hold;
    const uint32_t epoch = Ent_PoolEpoch();
    frame.drawn.clear();
    const VIEW* chain = nullptr;  // The view drawn last, whose stage may follow.
    for (VIEW* view = View_List().First(); view; view = ObjectList<VIEW>::Next(view)) {
        const bool is_stage = chain && chain->stage == view;
        if (View_IsDoomed(view) || !((view->flags & ViewFlag::SHOW) || is_stage) ||
            std::ranges::count(frame.drawn, view) > 0) {
            chain = nullptr;
            continue;
        }
        frame.drawn.push_back(view);
        if (!DrawView(*view)) return false;
        if (epoch != Ent_PoolEpoch()) break;
        chain = view;
    }
    return true;
}

}  // namespace

bool View_Render(ViewState& state) {
    const CurrentView current(state);
    const VIEW& view = *state.view;
    View_Setup(state);
    const MaterialHold material(state);
    if (!View_ApplyMaterial(state, view.material)) return false;
    Mtl_RunEvents();
    if (state.Interrupted()) return true;
    const bool world = !state.Has(ViewFlag::NOWORLD);
    if (world) {
        if (!state.Has(ViewFlag::CHILD)) {
            {
                const RenderTimer entities(ev::time_entities, RenderTimer::kBegin);
                Ents_Collect(state);
            }
            if (state.Interrupted()) return true;
            if (state.picking) view_passes.pick_begin(state, frame.mouse_x, frame.mouse_y);
            Pvs_MarkVisible(state);
        }
        {
            const RenderTimer level(ev::time_level, RenderTimer::kBegin);
            Level_BeginDraw(state);
            if (!CallRenderEvent(Events().render_sky, state)) return true;
            Level_Draw(state);
            if (!CallRenderEvent(Events().render_world, state)) return true;
        }
        const RenderTimer entities(ev::time_entities, RenderTimer::kResume);
        if (state.shadow_mode == ShadowMode::kStencil) {
            Ents_DrawPass(state, EntityPass::kShadowed);
            Ents_DrawPass(state, EntityPass::kShadowVolumes);
            view_passes.stencil_shade(state);
            view_passes.stencil_overlay(state);
            Ents_DrawPass(state, EntityPass::kCasters);
        } else {
            Ents_DrawPass(state, EntityPass::kSolid);
        }
        if (!CallRenderEvent(Events().render_solid, state)) return true;
    } else if (!CallRenderEvent(Events().render_sky, state)) {
        return true;
    }
    {
        const RenderTimer sky(ev::time_sky, RenderTimer::kBegin);
        Sky_DrawStep(state);
    }
    if (state.Interrupted()) return true;
    if (world) {
        {
            const RenderTimer entities(ev::time_entities, RenderTimer::kResume);
            Ents_DrawPass(state, EntityPass::kTranslucent);
        }
        if (state.Interrupted()) return true;
        if (state.shadow_mode != ShadowMode::kStencil) view_passes.stencil_overlay(state);
        if (!state.Has(ViewFlag::NOPARTICLE | ViewFlag::WIREFRAME)) {
            const RenderTimer effects(ev::time_effects, RenderTimer::kBegin);
            if (frame.in_portal) D3D_SetViewportRect(state.camera.rect);
            view_passes.particles(state);
        }
        const RenderTimer entities(ev::time_entities, RenderTimer::kResume);
        if (!CallRenderEvent(Events().render_entities, state)) return true;
    }
    return true;
}

bool Frame_Render() {
    if (!Rendering()) return true;
    BeginStats();
    if (!Level_IsLoaded()) {
        D3D_SetViewportScreen();
        EndFrame();
        return true;
    }
    view_passes.frame_lights();
    view_passes.frame_shadows();
    ++frame.number;
    frame.views_drawn = 0;
    const uint32_t first_view_stamp = Render_Stamp() + 1;
    if (!DrawViewList()) return false;
    const ViewState* light_view = Render_LightView();
    view_passes.finish_lights(light_view ? &light_view->frustum : nullptr, first_view_stamp);
    D3D_DisableClipPlane();
    D3D_SetViewportScreen();
    EndFrame();
    return true;
}

uint32_t Render_FrameNumber() { return frame.number; }

bool Render_InPortal() { return frame.in_portal; }

void Render_Init() {
    frame = {};
    View_ResetSetup();
    // A script that runs while an object is drawn may end a bitmap that the object's skin slots name.
    Bmap_AddRemoveListener([](BMAP* bitmap) { std::ranges::replace(Render_Maps(), bitmap, nullptr); });
}

void Render_FreeLevel() {
    Render_ForgetLevelLists();
    Pvs_ResetLevel();
    LevelFaces_FreeLevel();
}

}  // namespace tesmar
