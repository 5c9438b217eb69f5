// Sky layers are drawn in screen space just in front of the far plane, over a grid of 10 by 20 cells of the view, and
// only over the cells that the level's sky surfaces have shown. A dome layer looks up each grid corner's ray on a
// flattened hemisphere; a panorama maps the screen to its texels by the camera's pan, tilt and roll.
#include "render/sky/sky_step.h"

#include <d3d9.h>

#include <algorithm>
#include <cmath>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/timer.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/device.h"
#include "gfx/state/draw_call.h"
#include "gfx/state/presets.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"
#include "render/entity/layer_entities.h"
#include "render/entity/sprite_draw.h"
#include "render/frame/frame_render.h"
#include "render/render_hooks.h"
#include "render/view/view_setup.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"

namespace tesmar {
namespace {

// Draws a view's sky as screen-space cells or quads, or as six turned sprites for a cube. The view
// step first decides whether sky shows at all, then fills one shared grid with the cell range,
// depth, ray axes and time, and only then renders the sky entity and the script skies. The dome
// and panorama functions read that grid, so the step must have prepared it for the same view. Both
// begin with a common preset and then change its blending and alpha stage, so the preset has to
// come first. The cube uses the camera's position and projection instead of the grid.
constexpr int kColumns = 10, kRows = 20;
// Floats just below 1 lie 1 / 2^24 apart, so this is 17 steps before the far plane; inside a
// portal the sky comes nearer by another 512 steps.
constexpr float kSkyDepth = 1 - 17.0f / (1 << 24);
constexpr float kPortalSkyDepth = kSkyDepth - 1.0f / 32768;
constexpr float kAxisScale = 8192;

/// The sky grid of the view being drawn.
struct SkyGrid {
    // Cells are counted from the screen's origin, not from the view's corner, and the end column
    // and row are exclusive.
    float cell_w, cell_h;
    int first_column, end_column, first_row, end_row;
    float depth;
    float center_x, center_y;
    Vec3 forward, left, up;
    float clip;
    double seconds;
};

SkyGrid PrepareGrid(const ViewState& view) {
    const Camera& camera = view.camera;
    const ScreenRect& r = camera.rect;
    SkyGrid grid = {};
    grid.cell_w = (static_cast<float>(r.Width()) - 0.001f) / kColumns;
    grid.cell_h = (static_cast<float>(r.Height()) - 0.001f) / kRows;
    grid.depth = Render_InPortal() ? kPortalSkyDepth : kSkyDepth;
    // A level that shows its sky through surfaces limits it to their rectangle; otherwise all of the view is sky.
    SkyArea area = view.sky;
    const LevelRecord* level = Level_State().record;
    const bool limited = level && !level->faces.empty() && level->meshes.empty() && ev::sky_clip != 0;
    // A limited level whose sky was not seen also gets the whole screen, because `seen` is what
    // vouches for the rectangle.
    if (!limited || !area.seen)
        area = {0, 0, static_cast<float>(Video_Width() - 1), static_cast<float>(Video_Height() - 1), true};
    // A view without width or height keeps the range at zero, so the dome loops draw no cell and
    // nothing is divided by zero.
    if (grid.cell_w > 0 && grid.cell_h > 0) {
        grid.first_column = static_cast<int>(area.left / grid.cell_w);
        // Rounds up to the cell that holds the right edge: with a view and screen 800 wide, (799 +
        // 79.9999 - 1) / 79.9999 gives 10. Cells shrink with the view while the area may span the
        // screen, so the count is capped at four grids, 40 columns.
        grid.end_column = std::min(static_cast<int>((area.right + grid.cell_w - 1) / grid.cell_w), kColumns * 4);
        grid.first_row = static_cast<int>(area.top / grid.cell_h);
        grid.end_row = std::min(static_cast<int>((area.bottom + grid.cell_h - 1) / grid.cell_h), kRows * 4);
    }
    grid.center_x = static_cast<float>((r.left + r.right) >> 1);
    grid.center_y = static_cast<float>((r.top + r.bottom) >> 1);
    // Of the camera's scale only the sign counts here, so a mirrored view flips its rays but the
    // view angle does not change them. At a width of 800 a pixel adds 10.24, and the edge, 400
    // pixels out, adds 4096, half the length of `forward`.
    const float gx = (camera.scale_x < 0 ? -kAxisScale : kAxisScale) / std::max(r.Width(), 1);
    const float gy = (camera.scale_y < 0 ? -kAxisScale : kAxisScale) / std::max(r.Height(), 1);
    // Stretching z flattens the dome. With sky_curve 1 a ray 45 degrees up goes from (0.71, 0,
    // 0.71) to (0.71, 0, 2.83), which normalizes to a z of about 0.97.
    const float curve = 4 * Var_ToFloat(ev::sky_curve);
    grid.forward = camera.axes[0] * kAxisScale;
    grid.left = camera.axes[1] * gx;
    grid.up = camera.axes[2] * gy;
    grid.forward.z *= curve;
    grid.left.z *= curve;
    grid.up.z *= curve;
    // The lowest z of a normalized, stretched ray that still shows: a sky_clip of 0 gives -0.1, a
    // little below the horizon, and 30 gives 0.4.
    grid.clip = std::sin(Var_ToFloat(ev::sky_clip) * kDegToRad) - 0.1f;
    grid.seconds = App_Time();
    return grid;
}

/// 0 to 255: a TRANSLUCENT layer's ALPHA, and a translucent view's own.
int LayerAlpha(const ViewState& view, const ENTITY& entity) {
    int alpha = 255;
    if (entity.flags & EntFlag::TRANSLUCENT) alpha = std::clamp(Var_ToInt(Var_Mul(entity.alpha, 2611)), 0, 255);
    // The layer's alpha is doubled before the view's caps it: in a view of 128, a layer of 50 is
    // drawn with 100, and one of 200 with 128.
    if (view.alpha_byte < 255) alpha = std::min(2 * alpha, view.alpha_byte);
    return alpha;
}

// Each channel is clamped so that it cannot spill into its neighbour, and the top byte stays 0 for
// the callers to put the alpha in.
uint32_t LayerColor(const ENTITY& entity) {
    return static_cast<uint32_t>(std::clamp(Var_ToInt(entity.color.red), 0, 255)) << 16 |
           static_cast<uint32_t>(std::clamp(Var_ToInt(entity.color.green), 0, 255)) << 8 |
           static_cast<uint32_t>(std::clamp(Var_ToInt(entity.color.blue), 0, 255));
}

struct DomeLayer {
    float u_scroll, v_scroll, scale;
    uint32_t color;
    int alpha;
};

/// The vertex of the dome at a screen position; its ray's up part decides whether the cell shows.
ScreenVertex DomeVertex(const SkyGrid& grid, const DomeLayer& layer, float x, float y, float& up) {
    // Screen y grows downward, so the up axis is subtracted. The grid's z stretch is already in
    // the axes, so normalizing has to come after the sum.
    Vec3 ray = grid.forward - grid.left * (x - grid.center_x) - grid.up * (y - grid.center_y);
    ray = Vec_NormalizeUnit(ray);
    up = ray.z;
    uint32_t color = static_cast<uint32_t>(layer.alpha) << 24 | layer.color;
    const float fade = ray.z - grid.clip;
    // A fade above 1 keeps the plain alpha, since scaling would overflow its byte: with a clip of
    // -0.1 the zenith has 1.1, and 255 would become 280. Corners below the clip height are held at
    // 0, because a negative float must not be cast to unsigned.
    if (ev::sky_blend != 0 && fade <= 1) {
        color = static_cast<uint32_t>(std::max(0.0f, fade * static_cast<float>(layer.alpha))) << 24 | layer.color;
    }
    // Texture coordinates are right only at the corners and interpolated between them, which is
    // why the dome needs a grid of cells rather than one quad.
    return {x, y, grid.depth, 1, color, layer.scale * ray.x + layer.u_scroll, layer.scale * ray.y + layer.v_scroll,
            0, 0};
}

void DrawDomeGrid(const SkyGrid& grid, const DomeLayer& layer) {
    D3D_SuspendClipPlane(true);
    for (int row = grid.first_row; row < grid.end_row; ++row) {
        for (int column = grid.first_column; column < grid.end_column; ++column) {
            const float x = static_cast<float>(column) * grid.cell_w, y = static_cast<float>(row) * grid.cell_h;
            float up = 0, ignored = 0;
            const ScreenVertex top_left = DomeVertex(grid, layer, x, y, up);
            // The top left corner alone decides for the cell; the other corners may lie below the
            // clip height and, with sky_blend on, fade out there.
            if (up < grid.clip) continue;
            const ScreenVertex top_right = DomeVertex(grid, layer, x + grid.cell_w, y, ignored);
            const ScreenVertex bottom_right = DomeVertex(grid, layer, x + grid.cell_w, y + grid.cell_h, ignored);
            const ScreenVertex bottom_left = DomeVertex(grid, layer, x, y + grid.cell_h, ignored);
            const std::span<ScreenVertex> out = D3D_QueueTriangles(2);
            out[0] = top_left, out[1] = top_right, out[2] = bottom_right;
            out[3] = top_left, out[4] = bottom_right, out[5] = bottom_left;
        }
    }
    // The queued triangles are drawn before the clip plane comes back, otherwise it would apply to
    // them.
    D3D_DrawPrimitive();
    D3D_SuspendClipPlane(false);
}

/// The seconds that scroll a layer, kept small so that a float still tells a frame from the next.
float ScrollSeconds(double seconds) { return static_cast<float>(seconds - std::trunc(seconds / 1024 - 1024)); }

/// The screen-to-texel mapping of a panorama.
struct SceneMapping {
    // A rotation by the camera's roll combined with texels per pixel; (cx, cy) on the screen falls
    // on texel (tcx, tcy). ToScreen is the exact inverse of ToTexel and divides by `det`, which
    // therefore must not be 0.
    float a11, a12, a21, a22, det;
    float tcx, tcy;
    float cx, cy;

    Vec3 ToTexel(float x, float y) const {
        const float dx = x - cx, dy = y - cy;
        return {a11 * dx - a12 * dy + tcx, a21 * dx + a22 * dy + tcy, 0};
    }
    Vec3 ToScreen(float tx, float ty) const {
        const float ex = tx - tcx, ey = ty - tcy;
        return {(a22 / det) * ex + (a12 / det) * ey + cx, (a11 / det) * ey - (a21 / det) * ex + cy, 0};
    }
};

SceneMapping SceneSetup(const ViewState& view, const SkyGrid& grid, const BMAP& bitmap, const ENTITY& entity) {
    const Camera& camera = view.camera;
    const float image_w = static_cast<float>(bitmap.width), image_h = static_cast<float>(bitmap.height);
    const float degrees = Var_ToFloat(entity.scale.x) * 360;
    const int n = std::clamp(static_cast<int>(degrees), 1, 360);
    // Integer division fits the image's width to the full circle: 100 degrees become 360 / 3 =
    // 120, and 200 become 360. As n is 1 to 360, neither divisor is ever 0.
    const float repeat = static_cast<float>(360 / (360 / n));
    float horizontal = image_w / repeat;
    float vertical = degrees != 0 ? image_w / degrees : image_w;
    const float pan = Ang_Normalize(Var_ToFloat(entity.angle.pan) + camera.angles.pan);
    // The last term is the image's height in degrees, which puts its bottom edge on the horizon. A
    // 1024 by 256 image over 180 degrees is 45 degrees high at 5.69 texels per degree, so a level
    // camera looks at row 256, and one tilted up by 45 at row 0.
    const float tilt = Var_ToFloat(entity.angle.tilt) - Ang_Normalize(camera.angles.tilt) +
                       (image_w != 0 ? image_h * degrees / image_w : 0);
    SceneMapping m = {};
    m.tcx = std::trunc((360 - pan) * horizontal * 65536) / 65536;
    m.tcy = std::trunc(tilt * vertical * 65536) / 65536;
    // Up to here the factors are texels per degree, as the centre texel needs them; from here on
    // they are texels per pixel.
    horizontal *= camera.degrees_x;
    vertical *= camera.degrees_y;
    float sr = std::sin(camera.angles.roll * kDegToRad);
    const float cr = std::cos(camera.angles.roll * kDegToRad);
    if (camera.Mirrored()) sr = -sr;
    m.a11 = cr * horizontal, m.a12 = sr * horizontal, m.a21 = sr * vertical, m.a22 = cr * vertical;
    m.det = m.a22 * m.a11 + m.a21 * m.a12;
    // An empty bitmap or a zero camera factor would otherwise make ToScreen divide by zero.
    if (m.det == 0) m.det = 1;
    m.cx = grid.center_x, m.cy = grid.center_y;
    return m;
}

void DrawSceneQuad(const SkyGrid& grid, const SceneMapping& m, BMAP& bitmap, uint32_t color) {
    D3D_SuspendClipPlane(true);
    const float x0 = static_cast<float>(grid.first_column) * grid.cell_w,
                x1 = static_cast<float>(grid.end_column) * grid.cell_w;
    const float y0 = static_cast<float>(grid.first_row) * grid.cell_h,
                y1 = static_cast<float>(grid.end_row) * grid.cell_h;
    float tx_min = 1e30f, tx_max = -1e30f, ty_min = 1e30f, ty_max = -1e30f;
    // The texel box around all four corners still covers the area when roll turns the image.
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
        const Vec3 texel = m.ToTexel(x, y);
        tx_min = std::min(tx_min, texel.x), tx_max = std::max(tx_max, texel.x);
        ty_min = std::min(ty_min, texel.y), ty_max = std::max(ty_max, texel.y);
    }
    const float lowest = static_cast<float>(bitmap.height) - 0.5f;
    IDirect3DBaseTexture9* texture = Bmap_GetTexture(&bitmap, kAlphaColorKey);
    // Rows stop half a texel inside the image, since wrapping would filter the top row into the
    // bottom one; columns may run past the width and repeat. The test encloses the drawing instead
    // of returning, so that the clip plane is restored in every case.
    if (ty_max >= 0.5f && ty_min <= lowest && texture) {
        ty_min = std::max(ty_min, 0.5f), ty_max = std::min(ty_max, lowest);
        D3D_SetTexture(0, texture);
        const ScreenSize size = Tex_SurfaceSize(&bitmap);
        const float tw = static_cast<float>(std::max(size.width, 1)), th = static_cast<float>(std::max(size.height, 1));
        ScreenVertex strip[4];
        int i = 0;
        for (const auto& [tx, ty] : {std::pair{tx_min, ty_min}, {tx_max, ty_min}, {tx_min, ty_max}, {tx_max, ty_max}}) {
            const Vec3 at = m.ToScreen(tx, ty);
            strip[i++] = {at.x, at.y, grid.depth, 1, color, tx / tw, ty / th, 0, 0};
        }
        D3D_SetFVF(kScreenVertexFormat);
        D3D_DrawStripUP(strip, 4, sizeof(ScreenVertex));
    }
    D3D_SuspendClipPlane(false);
}

/// The sky preset: the texture lit by the vertex colour, no culling, no fog.
void SkyStates() {
    D3D_StateSprite();
    D3D_SetStage0Args(D3DTA_TEXTURE, D3DTA_TEXTURE);
    // Doubling makes a vertex colour of 128 leave the texture nearly unchanged, and 255 almost
    // twice as bright. The alpha stage takes the texture's alone until a layer asks for more.
    D3D_SetStageOps(0, D3DTOP_MODULATE2X, D3DTOP_SELECTARG1);
    D3D_SetColorVertex(true);
    D3D_SetTextureAddress(0, AddressMode::Wrap);
}

// One grid serves all views in turn: Sky_DrawStep overwrites it, and the layer functions read
// whatever was prepared last.
SkyGrid& CurrentGrid() {
    static SkyGrid grid;
    return grid;
}

}  // namespace

void Sky_DrawDomeLayer(DrawContext& object, int layer) {
    const std::span<BMAP*> frames = Model_SpriteFrames(object.model);
    if (layer < 0 || layer >= std::ssize(frames) || !frames[layer]) return;
    const SkyGrid& grid = CurrentGrid();
    ENTITY& entity = *object.entity;
    BMAP& bitmap = *frames[layer];
    SkyStates();
    const bool from_brightness = (entity.flags & EntFlag::OVERLAY) || layer > 0;
    IDirect3DBaseTexture9* texture = Bmap_GetTexture(&bitmap, from_brightness ? 24 : kAlphaAsIs);
    if (!texture) return;
    D3D_SetTexture(0, texture);
    const ScreenSize size = Tex_SurfaceSize(&bitmap);
    const float seconds = ScrollSeconds(grid.seconds);
    DomeLayer dome = {};
    // Scroll speed is in texels per second and grows with the layer: a `u` of 10 moves frame 0 by
    // 10 texels and frame 1 by 20.
    dome.u_scroll = Var_ToFloat(entity.u) * static_cast<float>(layer + 1) * seconds / std::max(size.width, 1);
    dome.v_scroll = Var_ToFloat(entity.v) * static_cast<float>(layer + 1) * seconds / std::max(size.height, 1);
    const float scale_x = Var_ToFloat(entity.scale.x);
    // The curve appears here again to cancel the z stretch near the zenith, so there it hardly
    // changes the size of the clouds. A scale of 0 counts as 1.
    dome.scale = 4 * Var_ToFloat(ev::sky_curve) / (2 * (scale_x != 0 ? scale_x : 1));
    dome.color = LayerColor(entity);
    dome.alpha = LayerAlpha(object.view, entity);
    // The preset ignores the vertex alpha; without this the layer's alpha and the fade toward the
    // horizon would have no effect.
    D3D_SetStageOps(0, kKeepOp, D3DTOP_MODULATE);
    D3D_SetBlendMode(BlendMode::Translucent, DepthMode::TestAndWrite);
    D3D_SetFilter(true);
    DrawDomeGrid(grid, dome);
    D3D_SetColorVertex(false);
}

void Sky_DrawSceneLayer(DrawContext& object) {
    const std::span<BMAP*> frames = Model_SpriteFrames(object.model);
    if (frames.empty() || !frames[0]) return;
    ENTITY& entity = *object.entity;
    BMAP& bitmap = *frames[0];
    SkyStates();
    const SkyGrid& grid = CurrentGrid();
    const SceneMapping mapping = SceneSetup(object.view, grid, bitmap, entity);
    const int alpha = LayerAlpha(object.view, entity);
    const bool own_alpha = bitmap.flags & kBmapAlpha;
    D3D_SetBlendMode(own_alpha || alpha < 255 ? BlendMode::Translucent : BlendMode::Opaque, DepthMode::TestAndWrite);
    D3D_SetStageOps(0, kKeepOp, alpha < 255 ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
    D3D_SetFilter(!(entity.flags & EntFlag::NOFILTER));
    // The texture is fetched with a colour key, so an OVERLAY bitmap without its own alpha drops
    // its keyed texels by this test, even when blending is opaque.
    D3D_SetAlphaTest(!own_alpha && (entity.flags & EntFlag::OVERLAY));
    DrawSceneQuad(grid, mapping, bitmap, static_cast<uint32_t>(alpha) << 24 | LayerColor(entity));
    D3D_SetAlphaTest(false);
    D3D_SetColorVertex(false);
}

void Sky_DrawCube(DrawContext& object) {
    struct Face {
        Euler angles;
        Vec3 offset;  // In far distances.
    };
    static constexpr Face kFaces[6] = {{{0, 0, 0}, {-1, 0, 0}},  {{270, 0, 0}, {0, 1, 0}},   {{180, 0, 0}, {1, 0, 0}},
                                       {{90, 0, 0}, {0, -1, 0}}, {{0, 90, -90}, {0, 0, -1}}, {{0, -90, 90}, {0, 0, 1}}};
    ENTITY& entity = *object.entity;
    const std::span<BMAP*> frames = Model_SpriteFrames(object.model);
    if (frames.empty() || !frames[0] || frames[0]->width <= 0) return;
    const float far_clip = object.view.camera.far_clip;
    // Makes a face two far distances wide, so that six of them close a cube around the eye: at
    // 10000 and a 512 wide frame the scale is about 39. It is written to the entity itself and
    // taken from the first frame for all faces.
    entity.scale.x = entity.scale.y = Var_FromFloat(2 * far_clip / static_cast<float>(frames[0]->width));
    // The cube's corners lie about 1.73 far distances from the eye, so the faces get a projection
    // of their own, and the camera's normal one is set again after the loop.
    View_SetProjection(object.view.camera, 2);
    const Vec3 eye = object.view.camera.eye;
    const int last = static_cast<int>(frames.size()) - 1;
    for (int face = 0; face < 6 && object.Alive(); ++face) {
        // Frames count from 1, and the last one fills in for missing ones: with four frames, faces
        // 4 and 5 both show frame 4.
        entity.frame = Var_FromInt(std::min(face, last) + 1);
        entity.eflags |= EntState::kMatrixDirty;
        DrawContext side = object;
        side.position = eye + kFaces[face].offset * far_clip;
        side.position.z += Var_ToFloat(entity.scale.y) * entity.float_pos.z;
        Sprite_DrawTurned(side, kFaces[face].angles);
    }
    View_SetProjection(object.view.camera);
}

void Sky_DrawStep(ViewState& view) {
    const LevelRecord* level = Level_State().record;
    const bool shows = !level || !level->has_sky || level->without_bsp || view.sky.seen;
    if (!shows || view.Has(ViewFlag::NOSKY | ViewFlag::WIREFRAME)) return;
    // Must precede the rendering below, whose dome and panorama layers read this grid.
    CurrentGrid() = PrepareGrid(view);
    if (Render_InPortal()) D3D_SetViewportRect(view.camera.rect);
    // A level cube takes precedence over a level dome; the script skies come after either, so they
    // are laid over it.
    if (ENTITY* sky = engine.sky_cube_level ? engine.sky_cube_level : engine.sky_dome_level) Ent_Render(*sky, 0);
    if (!view.Interrupted()) render_hooks.draw_script_skies();
    if (Render_InPortal()) D3D_SetViewportRect(view.camera.rect);
}

}  // namespace tesmar
