// The steps of a frame and of a view that the lights, shadows, particles, decals and picking supply.
//
// The frame loop (frame_render.h) owns the order; each of these owners fills its entries in src/app. An entry that is
// not filled does nothing, so a view still draws its level, entities and sky without them.
#pragma once

#include <span>

#include "gfx/material/effect_constants.h"
#include "gfx/mesh/mesh_vertex.h"
#include "render/draw_context.h"

struct ID3DXEffect;

namespace tesmar {

struct BMAP;

struct ViewPasses {
    /// Before the first view of a frame: the sun, the dynamic lights and the level's lights.
    void (*frame_lights)() = [] {};
    /// Before the first view of a frame: lets the shadows of all entities follow a change of the shadow mode.
    void (*frame_shadows)() = [] {};
    /// After the last view: gives the device lights of the frame back and fills the light lists for the next one,
    /// within the frustum of `light_view` if that was drawn. The frame's first view had `first_view_stamp`.
    void (*finish_lights)(const Frustum* light_view, uint32_t first_view_stamp) = [](const Frustum*, uint32_t) {};
    /// Lets the sun reach a level face by its material's albedo, 0 for not at all.
    void (*surface_sun)(var albedo) = [](var) {};
    /// Whether large level faces are drawn about their centre vertex, for the sake of the device lights.
    bool (*fan_centres)() = [] { return false; };
    /// The boxes around the ranges of the dynamic lights, in a WIREFRAME view or with an odd D3D_LINES.
    void (*light_boxes)(ViewState& view) = [](ViewState&) {};
    /// Sets the device lights of the object that is about to be drawn.
    void (*object_lights)(DrawContext& object) = [](DrawContext&) {};
    /// The colour, 0x00RRGGBB, in which the object's own and the floor's light reach it: the device's ambient colour.
    /// Without lights every object is lit by a grey that shows its skin as it is.
    uint32_t (*light_color)(const DrawContext& object) = [](const DrawContext&) { return 0x808080u; };
    /// Fills the light constants that an effect declares, from the lights that reach the object.
    void (*effect_lights)(const DrawContext& object, ID3DXEffect* effect, const EffectConstants& constants) =
        [](const DrawContext&, ID3DXEffect*, const EffectConstants&) {};

    /// How the view shows shadows; it has no NOSHADOW.
    ShadowMode (*shadow_mode)(const ViewState& view) = [](const ViewState&) { return ShadowMode::kNone; };
    /// Draws the shadow volume of the object's present mesh into the stencil buffer.
    void (*shadow_volume)(DrawContext& object) = [](DrawContext&) {};
    /// Darkens what the stencil marks, after the shadow volumes of the view.
    void (*stencil_shade)(ViewState& view) = [](ViewState&) {};
    /// The screen quad of the stencil shade, after the translucent entities too.
    void (*stencil_overlay)(ViewState& view) = [](ViewState&) {};

    /// The particles of the level, after the translucent entities.
    void (*particles)(ViewState& view) = [](ViewState&) {};
    /// The decals and shadow decals that hang on an entity or a mesh; `object.model` is the mesh's record.
    void (*decals)(DrawContext& object) = [](DrawContext&) {};

    /// Casts the mouse ray through pixel (x, y) of the view.
    void (*pick_begin)(const ViewState& view, int x, int y) = [](const ViewState&, int, int) {};
    /// Tests the object's posed mesh, placed by `matWorld`, against the mouse ray.
    void (*pick_mesh)(const DrawContext& object) = [](const DrawContext&) {};
    /// Tests a convex polygon, placed by `matWorld`; a sprite's quad only within MOUSE_RANGE.
    void (*pick_fan)(const DrawContext& object, std::span<const MeshVertex> ring) = [](const DrawContext&,
                                                                                       std::span<const MeshVertex>) {};
    void (*pick_sprite)(const DrawContext& object,
                        std::span<const MeshVertex> quad) = [](const DrawContext&, std::span<const MeshVertex>) {};
    /// The entity that the mouse ray hit first in this view, or null.
    ENTITY* (*pick_result)() = [] { return static_cast<ENTITY*>(nullptr); };

    /// The full-screen pass of a PROCESS view's material over `source`; NOBUFFER stages draw to the screen.
    void (*stage_pass)(ViewState& view, BMAP* source) = [](ViewState&, BMAP*) {};
};

inline ViewPasses view_passes;

}  // namespace tesmar
