// A face's vertices are built once, into the level arena, in the engine's mesh vertex format: the texture on the
// first coordinate set and the lightmap on the second, whose texels are sampled at their centres. The device's
// transforms place them, so a map entity's faces only need its world matrix.
#include "render/level/level_faces.h"

#include <d3d9.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/memory/nexus.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/timer.h"
#include "formats/level/level_file.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/caps.h"
#include "gfx/device/device.h"
#include "gfx/material/material.h"
#include "gfx/mesh/mesh_vertex.h"
#include "gfx/state/draw_call.h"
#include "gfx/state/presets.h"
#include "gfx/state/render_state.h"
#include "render/entity/effect_pass.h"
#include "render/entity/material_select.h"
#include "render/entity/mesh_draw.h"
#include "render/frame/frame_render.h"
#include "render/frame/view_passes.h"
#include "render/level/turbulence.h"
#include "render/view/fog.h"
#include "render/view/view_setup.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"

namespace tesmar {
namespace {

/// How near the eye may be to a face's plane for the face to count as facing it from either side.
constexpr float kSideSlack = 0.005f;
constexpr float kNearestDepth = 0.01f;
constexpr float kOpaque = 0.999f;
constexpr int kGreyOfTextureAsIs = 128;
constexpr float kSkyClipLimit = 90;
/// CLIP_FACTOR is taken as at least this.
constexpr float kLeastClipFactor = 0.1f;

/// What a face looks like. Faces in a row that look alike are drawn together.
struct FaceLook {
    const BMAP* texture;
    const BMAP* lightmap;
    float alpha;
    int ambient, fog;
    uint32_t surface_flags;
    uint32_t face_flags;
    const ENTITY* entity;
    const MATERIAL* material;
    bool operator==(const FaceLook&) const = default;
};

/// A turbulent texture as it was before it was first stirred.
struct StirredTexture {
    uint32_t frame = 0;  ///< In which it was last stirred.
    ScreenSize size;
    std::vector<uint16_t> source;
};

struct FaceState {
    bool portal_recorded = false;
    Vec3 portal_position = {}, portal_normal = {};
    std::optional<FaceLook> batch;  ///< Of the faces in `triangles`, whose states are set.
    std::vector<MeshVertex> triangles;
    std::vector<MeshVertex> moved;    ///< The vertices of a face as RENDER_INFLATE has moved them.
    std::vector<MeshVertex> outline;  ///< A face's ring, closed.
    std::vector<int> offsets;         ///< Of a turbulent texture's rows and columns.
    std::unordered_map<const BMAP*, StirredTexture> stirred;
};
FaceState faces;

/// Draws the faces that wait, with the states that the first of them set.
void FlushBatch() {
    if (!faces.triangles.empty()) D3D_DrawListUP(faces.triangles.data(), faces.triangles.size(), sizeof(MeshVertex));
    faces.triangles.clear();
    faces.batch.reset();
}

/// A fan as a list of triangles.
void AppendFan(std::span<const MeshVertex> ring) {
    for (size_t i = 2; i < ring.size(); ++i) {
        faces.triangles.push_back(ring[0]);
        faces.triangles.push_back(ring[i - 1]);
        faces.triangles.push_back(ring[i]);
    }
}

Vec3 Corner(const LevelRecord& level, const LevelFace& face, size_t i) { return level.vertices[face.corners[i]]; }

/// The vertices of a face: its corners in order or, for a large face, a vertex in its middle, the corners, and the
/// first corner again, which make a fan about the middle.
struct FaceVertices {
    MeshVertex* all;
    size_t count;
    size_t ring_start;  ///< 1 when the first is the middle.

    std::span<const MeshVertex> Ring() const { return {all + ring_start, count - 2 * ring_start}; }
};

FaceVertices VerticesOf(const LevelFace& face) {
    const size_t corners = face.corners.size();
    const bool centred = face.flags & FaceFlag::kFan;
    return {face.mesh_vertices, centred ? corners + 2 : corners, centred ? 1u : 0u};
}

/// The face's vertices, made on first use, with tangents if `tangents`. Null if the arena is full.
MeshVertex* BuildVertices(const LevelRecord& level, LevelFace& face, bool tangents) {
    if (face.mesh_vertices) return face.mesh_vertices;
    const size_t corners = face.corners.size();
    const bool centred = face.flags & FaceFlag::kFan;
    MeshVertex* vertices = Nexus_AllocArray<MeshVertex>(centred ? corners + 2 : corners);
    if (!vertices) return nullptr;
    MeshVertex* ring = centred ? vertices + 1 : vertices;
    const LevelSurface& surface = *face.surface;
    const BMAP* texture = surface.texture ? &surface.texture->bitmap : nullptr;
    const float width = texture && texture->width > 0 ? static_cast<float>(texture->width) : 1;
    const float height = texture && texture->height > 0 ? static_cast<float>(texture->height) : 1;
    const FaceMapping& map = face.mapping;
    const float step = static_cast<float>(1 << map.lightmap_shift);
    const float page = static_cast<float>(std::max<uint32_t>(level.lightmap_size, 1)) * step;
    Vec3 normal = face.plane->normal;
    if (face.flags & FaceFlag::kReversed) normal = -normal;
    for (size_t i = 0; i < corners; ++i) {
        const Vec3 p = Corner(level, face, i);
        const float s = surface.axes[0].At(p), t = surface.axes[1].At(p);
        MeshVertex& v = ring[i];
        v.position = Vec_SwapYZ(p);
        v.normal = Vec_SwapYZ(normal);
        v.u = s / width;
        v.v = t / height;
        v.u2 =
            (s - static_cast<float>(map.minimum[0]) + static_cast<float>(map.lightmap_position[0]) + step / 2) / page;
        v.v2 =
            (t - static_cast<float>(map.minimum[1]) + static_cast<float>(map.lightmap_position[1]) + step / 2) / page;
        v.handedness = 1;
    }
    if (tangents) Mesh_ClearTangents({ring, corners});
    if (centred) {
        // Everything of a flat polygon with its texture laid on it varies linearly, so the middle is the average.
        MeshVertex middle = ring[0];
        middle.position = {}, middle.u = middle.v = middle.u2 = middle.v2 = 0;
        for (size_t i = 0; i < corners; ++i) {
            middle.position += ring[i].position;
            middle.u += ring[i].u, middle.v += ring[i].v, middle.u2 += ring[i].u2, middle.v2 += ring[i].v2;
        }
        const float share = 1.0f / static_cast<float>(corners);
        middle.position = middle.position * share;
        middle.u *= share, middle.v *= share, middle.u2 *= share, middle.v2 *= share;
        vertices[0] = middle;
        ring[corners] = ring[0];
    }
    return face.mesh_vertices = vertices;
}

/// The screen position of a world point, limited to the view's rectangle.
Vec3 OnScreen(const Camera& camera, Vec3 point) {
    Vec3 seen = camera.ToView(point);
    seen.z = std::max(seen.z, kNearestDepth);
    const Vec3 pixel = camera.ToScreen(seen);
    const ScreenRect& r = camera.rect;
    return {std::clamp(pixel.x, static_cast<float>(r.left), static_cast<float>(r.right)),
            std::clamp(pixel.y, static_cast<float>(r.top), static_cast<float>(r.bottom)), seen.z};
}

bool FacesEye(const LevelFace& face, Vec3 eye) {
    const float side = Plane_Distance(*face.plane, eye);
    return (face.flags & FaceFlag::kReversed) ? side <= kSideSlack : side >= -kSideSlack;
}

/// Whether some corner lies in front of every side plane and the far plane.
bool InFrustum(const Frustum& frustum, const LevelRecord& level, const LevelFace& face) {
    const auto some_in_front = [&](const Plane& plane) {
        for (size_t i = 0; i < face.corners.size(); ++i) {
            if (Plane_Distance(plane, Corner(level, face, i)) >= 0) return true;
        }
        return false;
    };
    return std::ranges::all_of(frustum.sides, some_in_front) && some_in_front(frustum.far_plane) &&
           (!frustum.clip_plane || some_in_front(*frustum.clip_plane));
}

/// Whether every corner lies deeper than CLIP_FACTOR times the far distance, so that the face is too small to draw.
/// `eye` and `forward` are the camera's, in the space of the face's corners.
bool TooFar(const ViewState& view, const LevelRecord& level, const LevelFace& face, Vec3 eye, Vec3 forward) {
    const float reach = view.camera.far_clip * std::max(Var_ToFloat(ev::clip_factor), kLeastClipFactor);
    for (size_t i = 0; i < face.corners.size(); ++i) {
        if (std::max(Vec_Dot(Corner(level, face, i) - eye, forward), kNearestDepth) <= reach) return false;
    }
    return true;
}

void GrowSky(ViewState& view, const LevelRecord& level, const LevelFace& face) {
    for (size_t i = 0; i < face.corners.size(); ++i) {
        const Vec3 pixel = OnScreen(view.camera, Corner(level, face, i));
        view.sky.left = std::min(view.sky.left, pixel.x), view.sky.right = std::max(view.sky.right, pixel.x);
        view.sky.top = std::min(view.sky.top, pixel.y), view.sky.bottom = std::max(view.sky.bottom, pixel.y);
    }
    view.sky.seen = true;
}

PortalAxis AxisOf(Vec3 n) {
    if (n.x > 0.9f) return PortalAxis::kPlusX;
    if (n.x < -0.9f) return PortalAxis::kMinusX;
    if (n.y > 0.9f) return PortalAxis::kPlusY;
    if (n.y < -0.9f) return PortalAxis::kMinusY;
    if (n.z > 0.9f) return PortalAxis::kPlusZ;
    if (n.z < -0.9f) return PortalAxis::kMinusZ;
    return PortalAxis::kNone;
}

/// Notes the portal face's plane, if it is the view's first, and its place on the screen.
void RecordPortal(ViewState& view, const LevelRecord& level, const LevelFace& face, Vec3 offset) {
    PortalSighting& seen = view.view->seen_portal;
    if (seen.axis == PortalAxis::kNone) {
        Vec3 normal = face.plane->normal;
        if (face.flags & FaceFlag::kReversed) normal = -normal;
        const Vec3 position = Corner(level, face, 0) + offset;
        seen.axis = AxisOf(normal);
        if (seen.axis != PortalAxis::kNone) seen.coordinate = position[(static_cast<int>(seen.axis) - 1) / 2];
        faces.portal_recorded = true;
        faces.portal_position = position;
        faces.portal_normal = normal;
    }
    for (size_t i = 0; i < face.corners.size(); ++i) {
        const Vec3 pixel = OnScreen(view.camera, Corner(level, face, i) + offset);
        seen.rect.left = std::min(seen.rect.left, static_cast<int>(pixel.x));
        seen.rect.top = std::min(seen.rect.top, static_cast<int>(pixel.y));
        seen.rect.right = std::max(seen.rect.right, static_cast<int>(pixel.x));
        seen.rect.bottom = std::max(seen.rect.bottom, static_cast<int>(pixel.y));
    }
}

MATERIAL* FaceMaterial(const DrawContext& object, const LevelSurface& surface, MATERIAL* fallback) {
    const bool map_entity = object.entity && object.entity != Level_State().entity;
    if (map_entity && object.entity->material) return object.entity->material;
    if (surface.material) return surface.material;
    if (surface.texture && surface.texture->material) return surface.texture->material;
    return fallback;
}

/// The frame of an animated texture that shows now: TEX_CYCLES steps a second, once around the ring at most.
LevelTexture* AnimationFrame(LevelTexture* texture) {
    if (!texture || texture->frame_count <= 0 || !texture->next_frame) return texture;
    const double steps = Var_ToDouble(ev::tex_cycles) * App_Time();
    const int count = texture->frame_count;
    const int wanted = ((static_cast<int>(std::fmod(steps, count)) % count) + count) % count;
    LevelTexture* frame = texture;
    for (int lap = 0; lap < count && frame->frame != wanted; ++lap) {
        if (!frame->next_frame) break;
        frame = frame->next_frame;
    }
    return frame->frame == wanted ? frame : texture;
}

void SetFaceStates(DrawContext& object, const LevelFace& face, BMAP* texture, float alpha, bool lightmapped) {
    const LevelSurface& surface = *face.surface;
    const int light = std::clamp(kGreyOfTextureAsIs + surface.ambient + object.view.ambient, 0, 255);
    const uint32_t grey = static_cast<uint32_t>(light) * 0x010101;
    const bool map_entity = object.entity && object.entity != Level_State().entity;
    D3D_StateSolid();
    if (face.flags & FaceFlag::kTurbulent) {
        D3D_SetMipFilter(0, ev::mip_shaded);  // the smaller images are not stirred
    } else {
        D3D_SetMipFilter(ev::d3d_mipmapping, (face.flags & FaceFlag::kFlat) ? ev::mip_flat : ev::mip_shaded);
    }
    D3D_SetAmbient(map_entity ? view_passes.light_color(object) : grey);
    DeviceMaterial colors = {{0, 0, 0, alpha}, {1, 1, 1, alpha}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    if (const auto* chosen = reinterpret_cast<const DeviceMaterial*>(engine.render_d3dmaterial)) {
        colors = *chosen;
    } else if (engine.mtl) {
        // The device lights add to the face as its material's diffuse colour lets them, to its lightmap too; its
        // albedo says whether the sun does, which a lightmap holds already.
        Mtl_Refresh(engine.mtl);
        colors.diffuse = engine.mtl->colors.diffuse;
    }
    view_passes.surface_sun(engine.mtl ? engine.mtl->albedo : 0);
    // The lightmap's stage counts an ambient grey of 128 as no change. Scaled by the material's ambient colour that
    // grey would darken the lightmap, so a lightmapped face takes it whole, as a lightmapped mesh does.
    if (lightmapped && !engine.render_d3dxeffect) colors.ambient = {1, 1, 1, colors.ambient.a};
    colors.diffuse.a = alpha;
    D3D_SetMaterial(colors);
    const bool overlay = (surface.flags & SurfaceFlag::kOverlay) || (texture->flags & kBmapAlpha);
    IDirect3DBaseTexture9* image = Bmap_GetTexture(texture, overlay ? kAlphaColorKey : kAlphaAsIs);
    const uint32_t entity_flags = map_entity ? object.entity->flags : 0;
    D3D_SetFog((entity_flags & (EntFlag::NOFOG | EntFlag::kOutsideWorld)) ? kNoFog
               : map_entity ? Fog_Select(object.entity->lighting.floor_fog)
                            : Fog_Select(surface.fog));
    D3D_SetFilter(!(entity_flags & EntFlag::NOFILTER));
    if (lightmapped) {
        Stage_SetLightmap(face.lightmap, texture);
    } else {
        D3D_SetTexture(0, image);
        D3D_SetTexCoordIndex(0, 0);
        D3D_SetStageOps(0, D3DTOP_MODULATE2X, D3DTOP_SELECTARG1);
        D3D_SetStageOps(1, D3DTOP_DISABLE, D3DTOP_DISABLE);
    }
    const bool alpha_test = overlay || (entity_flags & EntFlag::OVERLAY);
    if (alpha < kOpaque) {
        D3D_SetAlphaTest(false);
        D3D_SetStageOps(0, kKeepOp, D3DTOP_MODULATE);
        D3D_SetBlendMode(BlendMode::Translucent, DepthMode::TestAndWrite);
    } else {
        D3D_SetAlphaTest(alpha_test);
        D3D_SetBlendMode(BlendMode::Opaque, DepthMode::TestAndWrite);
    }
    D3D_Validate();  // until the device has once accepted the stages of a face
    D3D_SetTextureTransform(nullptr);
    D3D_SetFVF(kMeshVertexFormat);
}

/// The face's own pixels.
void DrawFill(DrawContext& object, LevelFace& face, std::span<const MeshVertex> fan, std::span<const MeshVertex> ring,
              BMAP* texture, const FaceLook& look, bool lightmapped) {
    view_passes.pick_fan(object, ring);
    const bool has_event = engine.mtl && (engine.mtl->flags & kMtlEnableRender);
    if (!has_event && !engine.render_d3dxeffect) {
        if (faces.batch != look) {
            FlushBatch();
            SetFaceStates(object, face, texture, look.alpha, lightmapped);
            faces.batch = look;
        }
        AppendFan(fan);
        return;
    }
    FlushBatch();
    SetFaceStates(object, face, texture, look.alpha, lightmapped);
    if (has_event && !Mtl_RunDrawEvent(object.entity)) return;
    if (!object.Alive()) return;
    const auto draw = [&] { D3D_DrawFanUP(fan.data(), fan.size(), sizeof(MeshVertex)); };
    if (engine.render_d3dxeffect && Effect_Run(object, draw, texture, face.lightmap)) return;
    draw();
}

/// A point as the homogeneous coordinates that `m` gives it.
std::array<float, 4> Project(Vec3 p, const Mat4& m) {
    std::array<float, 4> c;
    for (int i = 0; i < 4; ++i) c[i] = p.x * m.m[0][i] + p.y * m.m[1][i] + p.z * m.m[2][i] + m.m[3][i];
    return c;
}

/// Moves each vertex of the fan `inflate` pixels away from the middle of the fan on the screen, and keeps it on the
/// view. The depth of each stays, so the face covers the gaps along its edges that rounding leaves. The vertices are
/// in the space that `matWorld` places. Null when a vertex lies behind the eye: such a face is left as it is.
std::span<const MeshVertex> Inflate(std::span<const MeshVertex> fan, const Camera& camera, float inflate) {
    const Mat4 to_clip = Mat4_Multiply(Mat4_Multiply(*engine.matWorld, *engine.matView), *engine.matProj);
    const std::optional<Mat4> from_clip = Mat4_Inverse(to_clip);
    if (!from_clip) return {};
    const float half_w = static_cast<float>(camera.rect.Width()) / 2,
                half_h = static_cast<float>(camera.rect.Height()) / 2;
    if (half_w <= 0 || half_h <= 0) return {};
    std::vector<std::array<float, 4>> clip(fan.size());
    float mid_x = 0, mid_y = 0;
    for (size_t i = 0; i < fan.size(); ++i) {
        clip[i] = Project(fan[i].position, to_clip);
        if (!(clip[i][3] > kNearestDepth)) return {};
        // Pixels from the middle of the view, y down.
        mid_x += clip[i][0] / clip[i][3] * half_w, mid_y -= clip[i][1] / clip[i][3] * half_h;
    }
    mid_x /= static_cast<float>(fan.size()), mid_y /= static_cast<float>(fan.size());
    faces.moved.assign(fan.begin(), fan.end());
    for (size_t i = 0; i < fan.size(); ++i) {
        const float w = clip[i][3];
        float x = clip[i][0] / w * half_w, y = -clip[i][1] / w * half_h;
        const float dx = x - mid_x, dy = y - mid_y, length = std::sqrt(dx * dx + dy * dy);
        if (length > 0) x += dx / length * inflate, y += dy / length * inflate;
        x = std::clamp(x, -half_w, half_w), y = std::clamp(y, -half_h, half_h);
        const float c[4] = {x / half_w * w, -y / half_h * w, clip[i][2], w};
        Vec3 p;
        for (int axis = 0; axis < 3; ++axis) {
            p[axis] = c[0] * from_clip->m[0][axis] + c[1] * from_clip->m[1][axis] + c[2] * from_clip->m[2][axis] +
                      c[3] * from_clip->m[3][axis];
        }
        const float back_w = c[0] * from_clip->m[0][3] + c[1] * from_clip->m[1][3] + c[2] * from_clip->m[2][3] +
                             c[3] * from_clip->m[3][3];
        faces.moved[i].position = p / back_w;
    }
    return faces.moved;
}

/// Whether the view's faces get red outlines: with any D3D_LINES, and in a WIREFRAME view, where nothing else of them
/// is drawn.
bool Outlined(const ViewState& view) { return ev::d3d_lines != 0 || view.Has(ViewFlag::WIREFRAME); }

void DrawOutline(std::span<const MeshVertex> ring) {
    FlushBatch();
    D3D_StateDebugLines();
    D3D_SetAmbient(0xFF0000);
    D3D_SetMaterial({{0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0});
    D3D_SetTextureTransform(nullptr);
    D3D_SetFVF(kMeshVertexFormat);
    faces.outline.assign(ring.begin(), ring.end());
    faces.outline.push_back(ring.front());
    D3D_DrawLineStripUP(faces.outline.data(), faces.outline.size(), sizeof(MeshVertex));
}

/// Draws the face now, or puts it in the batch when neither an effect nor a script has to see it alone.
void DrawFan(DrawContext& object, LevelFace& face, const FaceVertices& vertices, BMAP* texture, const FaceLook& look,
             bool lightmapped) {
    const bool about_middle = vertices.ring_start > 0 && view_passes.fan_centres();
    std::span<const MeshVertex> fan =
        about_middle ? std::span<const MeshVertex>(vertices.all, vertices.count) : vertices.Ring();
    if (const float inflate = Var_ToFloat(ev::render_inflate); inflate > 0) {
        if (const auto moved = Inflate(fan, object.view.camera, inflate); !moved.empty()) fan = moved;
    }
    const std::span<const MeshVertex> ring = about_middle ? fan.subspan(1, fan.size() - 2) : fan;
    if (!object.view.Has(ViewFlag::WIREFRAME)) DrawFill(object, face, fan, ring, texture, look, lightmapped);
    if (Outlined(object.view) && object.Alive()) DrawOutline(ring);
}

}  // namespace

void LevelFaces_BeginView(ViewState&) {
    faces.triangles.clear();
    faces.batch.reset();
    faces.portal_recorded = false;
}

void LevelFaces_Flush() { FlushBatch(); }

void Level_StirTurbulence(BMAP& bitmap) {
    StirredTexture& stirred = faces.stirred[&bitmap];
    if (stirred.frame == Render_FrameNumber()) return;
    stirred.frame = Render_FrameNumber();
    if (!Bmap_GetPlainTexture(&bitmap)) return;
    const ScreenSize size = Tex_SurfaceSize(&bitmap);
    if (size.width < 2 || size.height < 2) return;
    FlushBatch();  // faces that wait show this frame's waves too
    uint8_t* texels = Bmap_LockSurface(&bitmap);
    if (!texels) return;
    if (bitmap.texture_bytes_per_pixel == 2) {
        const auto row_bytes = 2 * static_cast<size_t>(size.width);
        if (stirred.source.empty() || stirred.size != size) {
            stirred.size = size;
            stirred.source.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
            for (int y = 0; y < size.height; ++y) {
                std::memcpy(&stirred.source[static_cast<size_t>(y) * size.width],
                            texels + static_cast<ptrdiff_t>(y) * bitmap.pitch, row_bytes);
            }
        }
        const TurbulenceWave wave =
            Turbulence_Wave(size.width, App_Time(), Var_ToFloat(ev::turb_speed), Var_ToFloat(ev::turb_range));
        Turbulence_Offsets(size.width, size.height, wave, faces.offsets);
        Turbulence_Stir(stirred.source, size.width, size.height, faces.offsets, texels, bitmap.pitch);
    }
    Bmap_UnlockSurface(&bitmap);
}

void LevelFaces_FreeLevel() { faces.stirred.clear(); }

void LevelFaces_EndView(ViewState& view) {
    FlushBatch();
    if (!faces.portal_recorded) return;
    view.view->portal_pos = Vec_FloatToVar(faces.portal_position);
    view.view->portal_normal = Vec_FloatToVar(faces.portal_normal);
}

void LevelFace_Draw(DrawContext& object, LevelRecord& level, LevelFace& face) {
    ViewState& view = object.view;
    if (face.flags & FaceFlag::kHidden || face.corners.size() < 3 || !face.surface) return;
    const LevelSurface& surface = *face.surface;
    if (view.Has(ViewFlag::NOFLAG1) && (surface.flags & SurfaceFlag::kFlag1)) return;
    const bool map_entity = object.entity && object.entity != Level_State().entity;
    const Vec3 eye =
        map_entity ? Mat_MulVec(view.camera.eye - object.position, object.entity->matrix) : view.camera.eye;
    if (!FacesEye(face, eye)) return;
    if (!map_entity && !InFrustum(view.frustum, level, face)) return;
    LevelTexture* texture = AnimationFrame(surface.texture);
    if (!texture || !texture->bitmap.pixels) return;
    if ((face.flags & FaceFlag::kTurbulent) && D3D_HasDevice()) Level_StirTurbulence(texture->bitmap);
    const float sky_clip = Var_ToFloat(ev::sky_clip);
    const bool sky = surface.flags & SurfaceFlag::kSky;
    if (sky && !(surface.flags & SurfaceFlag::kPortal)) {
        // A sky face is never drawn itself. It shows where the sky is, unless SKY_CLIP is 0 or above 90.
        if (sky_clip != 0 && sky_clip <= kSkyClipLimit && !map_entity) GrowSky(view, level, face);
        return;
    }
    // Sky faces are always cut to the view, never dropped for their size.
    const Vec3 forward = map_entity ? Mat_MulVec(view.camera.axes[0], object.entity->matrix) : view.camera.axes[0];
    if (!sky && TooFar(view, level, face, eye, forward)) return;
    float alpha = view.alpha;
    if (surface.flags & SurfaceFlag::kPortal) {
        if (Render_InPortal()) return;
        RecordPortal(view, level, face, map_entity ? object.position : Vec3{});
        if (view.view->portal) alpha = std::min(alpha, static_cast<float>(100 - surface.fog) / 100);
    }
    ev::num_vismappolys = Var_Add(ev::num_vismappolys, kVarOne);
    ev::num_vistriangles = Var_Add(ev::num_vistriangles, Var_FromInt(static_cast<int>(face.corners.size())));
    if (map_entity) object.entity->eflags &= ~EntState::CLIPPED;
    if (map_entity && (object.entity->flags & EntFlag::TRANSLUCENT)) {
        alpha = std::min(alpha, Var_ToFloat(object.entity->alpha) / 100);
    }
    if ((view.Has(ViewFlag::REMEMBER))) face.flags |= FaceFlag::kSeen;
    const bool lightmapped = !(face.flags & FaceFlag::kFlat) && face.lightmap;
    MATERIAL* material = FaceMaterial(object, surface, lightmapped ? engine.mat_shaded : engine.mat_flat);
    if (!view.material_override && material) engine.mtl = material;
    Mtl_SelectSkinMaterial(view, material);
    const bool tangents = engine.render_material && (engine.render_material->flags & kMtlTangent);
    if (!BuildVertices(level, face, tangents) || !D3D_HasDevice()) return;
    const FaceLook look = {&texture->bitmap,
                           lightmapped ? face.lightmap : nullptr,
                           alpha,
                           surface.ambient + view.ambient,
                           surface.fog,
                           surface.flags & SurfaceFlag::kOverlay,
                           face.flags & (FaceFlag::kTurbulent | FaceFlag::kFlat),
                           map_entity ? object.entity : nullptr,
                           engine.mtl};
    DrawFan(object, face, VerticesOf(face), &texture->bitmap, look, lightmapped);
}

}  // namespace tesmar
