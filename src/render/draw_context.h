// What every drawing function is handed: the view that is being drawn, and the object whose turn it is.
//
// Only what scripts can see is global: `mtl`, the `render_` pointers and the matrices, all in the engine variable
// block. Scripts also run in the middle of drawing, as render and material events, and may remove entities or load a
// level. After each of them ask `Alive` before touching the entity, its model or anything else of the level again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "world/entity/entity_pool.h"
#include "world/view/camera.h"
#include "world/view/frustum.h"
#include "world/view/view.h"

namespace tesmar {

enum class ShadowMode { kNone, kStencil, kDecal };

/// The part of the screen in which a view shows sky, in pixels. Sky faces widen it while the level is drawn.
struct SkyArea {
    float left, top, right, bottom;
    bool seen;
};

/// One drawing of one view.
struct ViewState {
    VIEW* view;  ///< Readable to the end of the frame, even if a script removes it.
    Camera camera;
    Frustum frustum;
    uint32_t stamp;       ///< Rises with every view that is drawn; objects store it so as to be handled once.
    uint32_t pool_epoch;  ///< Ent_PoolEpoch when the drawing began.

    float alpha;     ///< 0 to 1.
    int alpha_byte;  ///< 0 to 255.
    int ambient;
    ShadowMode shadow_mode;
    float shadow_range_sq;   ///< Entities farther from the camera than this cast no shadow.
    bool material_override;  ///< The view's material takes the place of all that lack OVERRIDE.
    bool picking;            ///< The mouse is in the view.
    SkyArea sky;
    /// Set while this is the `portal` view of another: what that one saw of its portals.
    std::optional<PortalSighting> portal;

    /// Whether the view has any of these ViewFlag bits.
    bool Has(uint32_t flags) const { return view->flags & flags; }

    /// Whether a script has loaded a level or a game since the drawing began, so that it has to stop.
    bool Interrupted() const { return pool_epoch != Ent_PoolEpoch(); }
};

/// The entities of a view are drawn in one solid pass or, with stencil shadows, in the next three; then comes the last.
enum class EntityPass {
    kSolid,
    kShadowed,       ///< The solid ones without CAST; also layer and sky entities.
    kShadowVolumes,  ///< No entity is drawn, only its shadow.
    kCasters,        ///< The solid ones with CAST, which shadows do not darken.
    kTranslucent,
};

/// One object of a view. It is small: copy it to draw a chunk, a level mesh or a detail level in the model's place.
struct DrawContext {
    ViewState& view;
    ENTITY* entity;      ///< The level entity for the level's meshes; null for its faces and for stage passes.
    ModelRecord* model;  ///< May be null where the entity may.
    Vec3 position;       ///< Where the object is drawn: a sky follows the eye, and a placed chunk is at the origin.
    EntityPass pass = EntityPass::kSolid;

    /// Whether the object and its level have survived the scripts that ran while it was being drawn.
    bool Alive() const { return !view.Interrupted() && !(entity && Ent_IsRemoved(*entity)); }
};

/// The four skin slots that `render_map` begins: the object's skin and the three layers after it, in the words that
/// follow the variable.
inline std::span<BMAP*, 4> Render_Maps() {
    static_assert(offsetof(EngineVarBlock, spare_593) == offsetof(EngineVarBlock, render_map) + sizeof(BMAP*));
    return std::span<BMAP*, 4>(&engine.render_map, 4);
}

/// Fills the four skin slots.
inline void Render_SetMaps(BMAP* skin, BMAP* second = nullptr, BMAP* third = nullptr, BMAP* fourth = nullptr) {
    const std::span<BMAP*, 4> maps = Render_Maps();
    maps[0] = skin, maps[1] = second, maps[2] = third, maps[3] = fourth;
}

/// Whether D3D_LINES has its 2.0 bit, which shows the light that falls on surfaces, on white in place of their skins.
inline bool Render_ShowsLightOnly() {
    constexpr var kLightOnly = 0x800;  // 2.0 as a var
    return ev::d3d_lines & kLightOnly;
}

/// Whether a portal view with PORTALCLIP is being drawn, and the point lies behind the portal along its axis.
inline bool Portal_IsBehind(const ViewState& view, Vec3 point) {
    if (!view.portal || view.portal->axis == PortalAxis::kNone || !view.Has(ViewFlag::PORTALCLIP)) return false;
    const int direction = static_cast<int>(view.portal->axis) - 1;
    const float along = point[direction / 2];
    return direction % 2 ? along <= view.portal->coordinate : along >= view.portal->coordinate;
}

}  // namespace tesmar
