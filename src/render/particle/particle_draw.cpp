#include "render/particle/particle_draw.h"

#include <d3d9.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/caps.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/draw/frame.h"
#include "gfx/draw/line.h"
#include "gfx/font/font.h"
#include "gfx/state/draw_call.h"
#include "gfx/state/presets.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"
#include "render/entity/material_select.h"
#include "render/entity/mesh_draw.h"
#include "render/particle/particles.h"
#include "render/view/screen_clip.h"
#include "world/entity/entity_flags.h"

namespace tesmar {
namespace {

constexpr int kSpriteBatch = 1024;
constexpr uint32_t kQuadsOnly = 0x400;  // PARTICLE_MODE 1
constexpr int kSpriteAlphaMode = 15;

/// A vertex of a point sprite.
struct SpriteVertex {
    Vec3 position;
    float size;
    D3DCOLOR color;
};
static_assert(sizeof(SpriteVertex) == 20);
constexpr DWORD kSpriteFormat = D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE;

SpriteVertex sprite_batch[kSpriteBatch];

/// Point sprites are drawn as this entity, which stands outside the level: each run gives it its alpha, material and
/// colour, so that they reach the device through the same states as an entity's.
ENTITY particle_entity;

DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// What one pass needs of its view.
struct Pass {
    ViewState& view;
    const Camera& camera;
    bool sprites;
    float clip;  ///< Farther particles are not drawn.
    float depth_a, depth_b;
    ClipRect guard;  ///< What is drawn in pixels is cut to this.
};

uint32_t Channel(var value) { return static_cast<uint32_t>(Var_ToInt(value)) & 255; }

uint32_t RecordColor(const ParticleRecord& r) {
    return Channel(r.color.red) << 16 | Channel(r.color.green) << 8 | Channel(r.color.blue);
}

bool DrawnInPass(const ParticleRecord& r) {
    return r.size != 0 && !(r.flags & (ParticleFlag::kFresh | ParticleFlag::kAttached | ParticleFlag::kHidden));
}

BMAP* BitmapOf(const ParticleRecord& r) {
    if (r.bmap) return r.bmap;
    BMAP* sprite = Bmap_DefaultSprite();
    if (!sprite) return Bmap_Fallback();
    Bmap_GetTexture(sprite, kSpriteAlphaMode);
    return sprite;
}

bool SpritesPossible(const ViewState& view) {
    if (D3D_Caps().max_point_size <= 1) return false;
    return !(ev::particle_mode & kQuadsOnly) || view.Has(ViewFlag::ORTHO);
}

void BeginPass(IDirect3DDevice9& device, const Pass& pass) {
    D3D_StateParticles();
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    device.SetTransform(D3DTS_WORLD, &identity);
    if (engine.matWorld) std::memcpy(engine.matWorld, &identity, sizeof identity);
    if (!pass.sprites) {
        D3D_SuspendClipPlane(true);  // the portal side test takes its place
        return;
    }
    particle_entity = ENTITY{};
    Mtl_SelectSkinMaterial(pass.view, nullptr);
    device.SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device.SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    device.SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(0.1f));
    device.SetRenderState(D3DRS_POINTSIZE_MAX, FloatBits(std::min(8000.0f, D3D_Caps().max_point_size)));
    device.SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0));
    device.SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0));
    device.SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1));
}

void EndPass(IDirect3DDevice9& device, const Pass& pass) {
    D3D_DrawPrimitive();
    D3D_StateParticlesEnd();
    if (pass.sprites) {
        device.SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
        device.SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    }
}

/// The states of a textured particle; the alpha of its quad.
uint32_t SetQuadStates(const ParticleRecord& r, BMAP* bitmap) {
    const bool own_alpha = bitmap && (bitmap->flags & kBmapAlpha);
    const bool blended = own_alpha || (r.flags & ParticleFlag::TRANSLUCENT);
    // The alpha test cuts what an opaque quad's texture leaves out. A blended quad leaves that out by its alpha, and a
    // test would also cut everything once the particle's ALPHA brings the quad below D3D_ALPHAREF.
    D3D_SetAlphaTest(!blended);
    D3D_SetTexture(0, bitmap ? Bmap_GetTexture(bitmap) : nullptr);
    D3D_SetStage0Args(bitmap ? D3DTA_TEXTURE : D3DTA_DIFFUSE, bitmap ? D3DTA_TEXTURE : D3DTA_DIFFUSE);
    const bool new_style = r.flags & ParticleFlag::kNewStyle;
    const uint32_t color_op = new_style && D3D_HasCap(kCapModulate2x) ? D3DTOP_MODULATE2X : D3DTOP_MODULATE;
    const uint32_t alpha_raw = static_cast<uint32_t>(r.alpha);
    if (blended) {
        const uint32_t alpha = std::min(255u, (alpha_raw * 10) >> (own_alpha ? 11 : 12));
        D3D_SetStageOps(0, color_op, D3DTOP_MODULATE);
        D3D_SetBlendForFlags(r.flags, static_cast<int>(alpha));
        return alpha;
    }
    D3D_SetStageOps(0, color_op, D3DTOP_SELECTARG1);
    D3D_SetBlendMode(BlendMode::Opaque, DepthMode::TestAndWrite);
    return 255;
}

/// Half-texel-inset texture corners: s across, t down.
struct TexCorners {
    float s0, t0, s1, t1;
};

TexCorners CornersOf(BMAP* bitmap, bool beam) {
    TexCorners c = {0, 0, 1, 1};
    if (bitmap) {
        const ScreenSize texture = Tex_SurfaceSize(bitmap);
        const float tw = static_cast<float>(std::max(texture.width, 1)),
                    th = static_cast<float>(std::max(texture.height, 1));
        c = {0.5f / tw, 0.5f / th, (static_cast<float>(bitmap->width) - 0.5f) / tw,
             (static_cast<float>(bitmap->height) - 0.5f) / th};
    }
    if (beam) c.s0 = c.s1 = 0.5f;
    return c;
}

ScreenVertex Corner(float x, float y, float rhw, const Pass& pass, uint32_t argb, float u, float v) {
    return {x, y, pass.depth_a - pass.depth_b * rhw, rhw, argb, u, v, 0, 0};
}

/// Whether the point sprite of a record would reach into the view across one of its sides; `half_size` is then the
/// sprite's radius in pixels. The device drops a point whose centre leaves the view, so such a particle is drawn as a
/// quad of the same size instead.
bool SpriteCrossesSide(const ParticleRecord& r, const Pass& pass, float& half_size) {
    const Camera& camera = pass.camera;
    const Vec3 seen = camera.ToView(Vec_VarToFloat(r.position));
    if (seen.z < camera.near_clip || seen.z > pass.clip) return false;
    const Vec3 pixel = camera.ToScreen(seen);
    // The device scales a point by the height of the viewport and its distance from the eye: 2 x size units across.
    half_size = static_cast<float>(camera.rect.Height()) * Var_ToFloat(r.size) / Vec_Length(seen);
    const auto left = static_cast<float>(camera.rect.left), right = static_cast<float>(camera.rect.right);
    const auto top = static_cast<float>(camera.rect.top), bottom = static_cast<float>(camera.rect.bottom);
    const bool reaches_in = pixel.x + half_size > left && pixel.x - half_size < right && pixel.y + half_size > top &&
                            pixel.y - half_size < bottom;
    return reaches_in && Rect_CircleOutcode(left, top, right, bottom, pixel.x, pixel.y, half_size) != 0;
}

/// A particle as a screen-aligned quad; of the half size `sprite_half` in pixels when that is given, as a point
/// sprite on a side of the view would be.
void DrawPlainQuad(const ParticleRecord& r, BMAP* bitmap, Vec3 seen, float half_base, const Pass& pass,
                   float sprite_half = 0) {
    const Camera& camera = pass.camera;
    const float depth = seen.z;
    if (depth < camera.near_clip || depth > pass.clip) return;
    const float w = 1 / depth;
    const float x = w * seen.x * camera.scale_x + camera.center_x, y = camera.center_y - w * seen.y * camera.scale_y;
    if (sprite_half <= 0 && !Clip_HoldsPixel(pass.guard, x, y)) return;
    const float h = sprite_half > 0                       ? sprite_half
                    : (r.flags & ParticleFlag::kNewStyle) ? half_base * w
                                                          : Particle_ClassicHalfSize(r.size, w, camera.rect.Width());
    const uint32_t alpha = SetQuadStates(r, bitmap);
    const uint32_t argb = alpha << 24 | ((r.flags & ParticleFlag::kNewStyle) ? RecordColor(r) : 0xFFFFFF);
    const TexCorners t = CornersOf(bitmap, false);
    D3D_QueueQuad(Corner(x - h, y - h, w, pass, argb, t.s0, t.t0), Corner(x + h, y - h, w, pass, argb, t.s1, t.t0),
                  Corner(x - h, y + h, w, pass, argb, t.s0, t.t1), Corner(x + h, y + h, w, pass, argb, t.s1, t.t1));
}

/// A STREAK or BEAM: a quad from the particle to where its velocity leads.
void DrawSegment(const ParticleRecord& r, BMAP* bitmap, Vec3 p, Vec3 seen, float half_base, const Pass& pass) {
    const Camera& camera = pass.camera;
    Vec3 start = seen, end = camera.ToView(p + Vec_VarToFloat(r.velocity));
    if ((start.z > pass.clip && end.z > pass.clip) || (start.z < camera.near_clip && end.z < camera.near_clip)) return;
    float w1 = 1 / start.z, w2 = 1 / end.z;
    float h1 = half_base * w1, h2 = half_base * w2;
    const float near_distance = camera.near_clip;
    if (start.z < near_distance || end.z < near_distance) {
        // Cut the end in front of the near distance back to it; both ends then take the size of the other.
        Vec3& front = start.z < near_distance ? start : end;
        const Vec3 other = start.z < near_distance ? end : start;
        const float t = (near_distance - front.z) / (other.z - front.z);
        front.x += (other.x - front.x) * t;
        front.y += (other.y - front.y) * t;
        (start.z < near_distance ? w1 : w2) = 1 / near_distance;
        const float other_half = start.z < near_distance ? h2 : h1;
        h1 = h2 = other_half;
    }
    float x1 = w1 * start.x * camera.scale_x + camera.center_x, y1 = camera.center_y - w1 * start.y * camera.scale_y;
    float x2 = w2 * end.x * camera.scale_x + camera.center_x, y2 = camera.center_y - w2 * end.y * camera.scale_y;
    if (std::fabs(x1 - x2) + std::fabs(y1 - y2) <= 2) {
        if (Clip_Outcode(pass.guard, x1, y1)) return;
    } else if (!Clip_Line2D(pass.guard, x1, y1, x2, y2)) {
        return;
    }
    const float dx = x2 - x1, dy = y2 - y1, length = std::sqrt(dx * dx + dy * dy);
    const uint32_t alpha = SetQuadStates(r, bitmap);
    const uint32_t argb = alpha << 24 | ((r.flags & ParticleFlag::kNewStyle) ? RecordColor(r) : 0xFFFFFF);
    const bool beam = r.flags & ParticleFlag::BEAM;
    const TexCorners t = CornersOf(bitmap, beam);
    if (!beam && !(h1 < length)) {
        // A streak shorter than it is wide is a plain quad.
        D3D_QueueQuad(
            Corner(x1 - h1, y1 - h1, w1, pass, argb, t.s0, t.t0), Corner(x1 + h1, y1 - h1, w1, pass, argb, t.s1, t.t0),
            Corner(x1 - h1, y1 + h1, w1, pass, argb, t.s0, t.t1), Corner(x1 + h1, y1 + h1, w1, pass, argb, t.s1, t.t1));
        return;
    }
    if (length == 0) return;
    const float px = dy * h1 / length, py = -dx * h1 / length;
    const float qx = dy * h2 / length, qy = -dx * h2 / length;
    D3D_QueueQuad(
        Corner(x1 - px, y1 - py, w1, pass, argb, t.s0, t.t0), Corner(x1 + px, y1 + py, w1, pass, argb, t.s0, t.t1),
        Corner(x2 - qx, y2 - qy, w2, pass, argb, t.s1, t.t0), Corner(x2 + qx, y2 + qy, w2, pass, argb, t.s1, t.t1));
}

/// A run of records of one bitmap, one set of flags and one material, as one list of point sprites. Returns the last
/// one drawn.
ParticleRecord* DrawSprites(IDirect3DDevice9& device, ParticleRecord* first, BMAP* bitmap, const Pass& pass) {
    D3D_DrawPrimitive();
    Render_SetMaps(bitmap);
    // The particle's colour becomes the ambient light (the entity colour takes its integer parts), which the material's
    // ambient colour scales; the vertex colour is the emission. Blending follows the entity rules: only a TRANSLUCENT
    // particle or a bitmap with alpha blends, as when the particle is drawn as a quad. A record without a material
    // keeps mat_particle.
    particle_entity.alpha = first->alpha;
    particle_entity.color = first->color;
    particle_entity.material = first->material ? first->material : engine.mat_particle;
    particle_entity.flags = first->flags | EntFlag::kOutsideWorld;
    // The states of the run before chose its material's colours; this run chooses afresh.
    Mtl_SelectSkinMaterial(pass.view, nullptr);
    DrawContext object{pass.view, &particle_entity, nullptr, Vec_VarToFloat(first->position)};
    Mesh_SetEntityStates(object, bitmap, particle_entity.flags);
    D3D_SetFVF(kSpriteFormat);
    D3D_SetColorVertex(true);
    int count = 0;
    ParticleRecord* last = first;
    for (ParticleRecord* r = first; r && count < kSpriteBatch; r = r->next) {
        // Another material needs other device colours, so it begins a run of its own.
        if (r != first &&
            (r->size == 0 || r->bmap != first->bmap || r->flags != first->flags || r->material != first->material))
            break;
        if (!DrawnInPass(*r)) break;
        float half_size;
        if (r != first && SpriteCrossesSide(*r, pass, half_size)) break;
        const uint32_t alpha = std::min(255u, (static_cast<uint32_t>(r->alpha) * 10) >> 12);
        sprite_batch[count++] = {Vec_VarToD3D(r->position), Var_ToFloat(r->size) * 2, alpha << 24 | RecordColor(*r)};
        last = r;
    }
    D3D_CheckDraw(device.DrawPrimitiveUP(D3DPT_POINTLIST, count, sprite_batch, sizeof(SpriteVertex)));
    return last;
}

/// Draws one record, or a run of them as point sprites; returns the last record drawn.
ParticleRecord* DrawRecord(IDirect3DDevice9& device, ParticleRecord* record, const Pass& pass) {
    ParticleRecord& r = *record;
    const Vec3 p = Vec_VarToFloat(r.position);
    if (Portal_IsBehind(pass.view, p)) return record;
    ev::num_vistriangles = Var_Add(ev::num_vistriangles, Var_FromInt(2));
    if (r.flags & ParticleFlag::kLine) {
        D3D_DrawPrimitive();
        Draw_Line3D(p, Vec_VarToFloat(r.velocity), static_cast<uint32_t>(r.color.red),
                    static_cast<uint32_t>(r.color.blue));
        return record;
    }
    BMAP* bitmap = BitmapOf(r);
    const bool stretched = r.flags & (ParticleFlag::STREAK | ParticleFlag::BEAM);
    float sprite_half = 0;
    if (pass.sprites && !stretched && !SpriteCrossesSide(r, pass, sprite_half)) {
        return DrawSprites(device, record, bitmap, pass);
    }

    const Vec3 seen = pass.camera.ToView(p);
    const float half_base = Var_ToFloat(r.size) * pass.camera.scale_x * 0.5f;
    if (stretched) {
        DrawSegment(r, bitmap, p, seen, half_base, pass);
    } else {
        DrawPlainQuad(r, bitmap, seen, half_base, pass, sprite_half);
    }
    return record;
}

}  // namespace

float Particle_ClassicHalfSize(var size, float inverse_depth, int view_width) {
    const int size_class = std::max(14 - static_cast<int>(static_cast<float>(view_width) / 320 + 0.5f), 0);
    const int64_t scaled = static_cast<int64_t>(inverse_depth * 32768) * size;
    const int64_t rounded = (scaled >> 10) + ((scaled >> 9) & 1);
    return static_cast<float>(rounded >> size_class);
}

void Particle_DrawList(ViewState& view, ParticleRecord* first) {
    IDirect3DDevice9* device = engine_state.video ? D3D_GetDevice() : nullptr;
    if (!device) return;
    const Camera& camera = view.camera;
    const float a = camera.far_clip != camera.near_clip ? camera.far_clip / (camera.far_clip - camera.near_clip) : 1;
    const Pass pass = {view,
                       camera,
                       SpritesPossible(view),
                       Var_ToFloat(ev::clip_particles) * camera.far_clip,
                       a,
                       a * camera.near_clip,
                       Clip_GuardRect(camera.rect)};
    BeginPass(*device, pass);
    for (ParticleRecord* r = first; r; r = r->next) {
        if (DrawnInPass(*r)) r = DrawRecord(*device, r, pass);
    }
    EndPass(*device, pass);
}

void Particle_DrawAll(ViewState& view) { Particle_DrawList(view, Particle_First()); }

}  // namespace tesmar
