// The depth-pass method counts the sides of a volume that lie in front of the scene: front faces up, back faces down.
// It fails when the camera stands inside a volume. The depth-fail method counts those behind the scene instead, with
// the volume closed by its caps, and holds there too.
#include "render/shadow/stencil_shadow.h"

#include <d3dx9.h>

#include <memory>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/device/caps.h"
#include "gfx/device/device.h"
#include "gfx/draw/quad.h"
#include "gfx/material/material.h"
#include "gfx/state/presets.h"
#include "gfx/state/viewport.h"
#include "render/light/lights.h"
#include "world/entity/entity.h"

namespace tesmar {
namespace {

// Kept from one object to the next so that the vertex lists and the edge table are not allocated
// for each shadow. The first ShadowVolume_Render creates it.
std::unique_ptr<ShadowVolume> volume_buffer;

// SetRenderState takes a DWORD even for float states and expects the float's bit pattern; a plain
// conversion would turn 0.05 into 0.
DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void DrawList(IDirect3DDevice9& device, const std::vector<Vec3>& vertices) {
    // An empty volume is normal, for instance without a mesh, and Direct3D does not accept a draw
    // call of zero primitives.
    if (vertices.size() >= 3)
        device.DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                               sizeof(Vec3));
}

void DrawLists(IDirect3DDevice9& device, const ShadowVolume& volume) {
    DrawList(device, volume.sides);
    // Depth-fail counts surfaces behind the scene, so the volume must be closed at both ends.
    // Depth-pass gets by with the sides.
    if (volume.depth_fail) {
        DrawList(device, volume.far_cap);
        DrawList(device, volume.near_cap);
    }
}

/// Builds from a locked mesh; nothing if a lock fails.
void BuildFromMesh(ShadowVolume& volume, ID3DXMesh& mesh, Vec3 light) {
    void* vertices = nullptr;
    void* indices = nullptr;
    if (FAILED(mesh.LockVertexBuffer(D3DLOCK_READONLY, &vertices))) return;
    if (FAILED(mesh.LockIndexBuffer(D3DLOCK_READONLY, &indices))) {
        mesh.UnlockVertexBuffer();
        return;
    }
    const StridedPositions positions = {static_cast<const std::byte*>(vertices), mesh.GetNumBytesPerVertex(),
                                        mesh.GetNumVertices()};
    // The index buffer is read as one ShadowFace after another, so the mesh's index format has to
    // match that type. The spans point into locked memory, which is why both unlocks come after
    // the build.
    const std::span<const ShadowFace> faces(static_cast<const ShadowFace*>(indices), mesh.GetNumFaces());
    ShadowVolume_Build(volume, positions, faces, light, Shadow_DepthFail());
    mesh.UnlockIndexBuffer();
    mesh.UnlockVertexBuffer();
}

}  // namespace

// The view is not looked at, so callers outside of any view, such as Shadow_InitEntity, can pass
// an empty one. A positive setting on a device without stencil falls through to decals.
ShadowMode Shadow_SelectMode(const ViewState&) {
    if (ev::shadow_stencil > 0 && D3D_HasCap(kCapStencil)) return ShadowMode::kStencil;
    return ev::shadow_stencil < 0 ? ShadowMode::kNone : ShadowMode::kDecal;
}

// The comparison is exact: a setting of 2.5 or 3 still selects depth-pass.
bool Shadow_DepthFail() { return ev::shadow_stencil == Var_FromInt(2) || ev::shadow_stencil == Var_FromInt(4); }

void ShadowVolume_Render(IDirect3DDevice9& device, ID3DXMesh* mesh, Vec3 light) {
    if (!D3D_HasCap(kCapStencil)) return;
    if (!volume_buffer) volume_buffer = std::make_unique<ShadowVolume>();
    if (mesh) {
        BuildFromMesh(*volume_buffer, *mesh, light);
    } else {
        // Without a mesh there is nothing to cast, and the last volume must not be drawn again.
        ShadowVolume_Build(*volume_buffer, {}, {}, light, Shadow_DepthFail());
    }
    ShadowVolume_Draw(device, *volume_buffer);
}

void ShadowVolume_RenderObject(DrawContext& object) {
    IDirect3DDevice9* device = engine_state.video ? D3D_GetDevice() : nullptr;
    if (!device || !object.entity || !engine.render_mesh) return;
    const ENTITY& entity = *object.entity;
    // The light comes in world space, while the volume is built from the mesh's untransformed
    // vertices. Hence the light goes through the inverse world matrix below, and an object whose
    // matrix has no inverse casts nothing.
    const auto light = Light_ForShadow(entity.float_pos, entity.lighting.lights);
    if (!light) return;
    // The light in the mesh's own space.
    const Mat4 world = engine.matWorld ? *engine.matWorld : Mat4_Identity();
    const auto inverse = Mat4_Inverse(world);
    if (!inverse) return;
    ShadowVolume_Render(*device, engine.render_mesh,
                        Mat4_TransformPoint({(*light)[0], (*light)[1], (*light)[2]}, *inverse));
}

// Draws the volume twice, first with the faces that raise the count and then with those that lower
// it. The order matters because DECRSAT stops at 0: up then down ends at 0, but down then up from
// 0 would end at 1 and leave a false shadow.
void ShadowVolume_Draw(IDirect3DDevice9& device, const ShadowVolume& volume) {
    device.SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    // A positive bias moves the volume away from the camera, more so on steep surfaces, which
    // settles the depth test where the volume touches the mesh it came from.
    device.SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, FloatBits(0.05f));
    device.SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    device.SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    device.SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
    device.SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    device.SetFVF(D3DFVF_XYZ);

    const bool depth_fail = volume.depth_fail;
    if (depth_fail) {
        // LESS lets a surface at exactly the scene's depth fail, and so be counted. The near cap
        // lies on the lit faces of the caster; its decrement there cancels the increment of the
        // volume's back, so those faces stay lit.
        device.SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        device.SetRenderState(D3DRS_STENCILREF, 0);
        device.SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_INCRSAT);
        device.SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
        // Culling clockwise faces leaves the back faces, which raise the count in this method; the
        // depth-pass branch starts with the front faces instead.
        device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    } else {
        device.SetRenderState(D3DRS_STENCILREF, 1);
        device.SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
        device.SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
        device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }
    DrawLists(device, volume);

    // Only the operation that counted in the first pass is switched; the other stays at KEEP.
    device.SetRenderState(depth_fail ? D3DRS_STENCILZFAIL : D3DRS_STENCILPASS, D3DSTENCILOP_DECRSAT);
    device.SetRenderState(D3DRS_CULLMODE, depth_fail ? D3DCULL_CCW : D3DCULL_CW);
    DrawLists(device, volume);

    // Direct3D keeps render states until they are set again, so the bias, flat shading and culling
    // from above would otherwise carry over into later draws.
    device.SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
    device.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device.SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device.SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3D_SetFVF(0);  // the device's format is no longer what the cache holds
}

uint32_t Shadow_Color(int view_alpha) {
    const MATERIAL* shadow = engine.mat_shadow;
    if (!shadow) return static_cast<uint32_t>(view_alpha / 2) << 24;
    // ALPHA 50 in a view of 255 gives 127.5, cut to 127, the same alpha as the black shade used
    // without a material. Results above 255 are capped below, or they would lose their upper bits
    // in the shift.
    const auto alpha = static_cast<uint32_t>(Var_ToDouble(shadow->alpha) / 100 * view_alpha);
    const auto channel = [](var value) { return static_cast<uint32_t>(std::clamp(Var_ToInt(value), 0, 255)); };
    return std::min(alpha, 255u) << 24 | channel(shadow->diffuse.red) << 16 | channel(shadow->diffuse.green) << 8 |
           channel(shadow->diffuse.blue);
}

void Shadow_ShadeStencil(const ViewState& view, uint32_t argb) {
    IDirect3DDevice9* device = engine_state.video ? D3D_GetDevice() : nullptr;
    if (!device) return;
    D3D_StateStencilShade();
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILREF, 1);
    // Direct3D compares the reference with the stored value in that order, so 1 <= count passes
    // wherever at least one volume is left counted. KEEP leaves the counts as they are.
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    const uint32_t color = argb ? argb : Shadow_Color(view.alpha_byte);
    const ScreenRect& rect = view.camera.rect;

    // With an effect, the shade becomes a mask in render_stencil, which the effect lays over the view later.
    const bool masked = engine.mat_shadow && engine.mat_shadow->effect;
    bool drawing = true;
    if (masked) {
        engine.render_stencil = Bmap_ScreenSized(engine.render_stencil);
        // If the bitmap or the target cannot be had, `drawing` turns false and the shade is left
        // out altogether, rather than drawn straight into the view.
        drawing = engine.render_stencil && RenderTarget_Set(engine.render_stencil, true, 0, 0);
        if (drawing) {
            Layer_ClearRect(Var_FromInt(rect.left), Var_FromInt(rect.top), Var_FromInt(rect.Width()),
                            Var_FromInt(rect.Height()));
            D3D_SetBlendMode(BlendMode::Translucent, DepthMode::Off);
        }
    }
    if (drawing) Draw_RectQuad(rect, color);
    if (masked && drawing) {
        // Back to where the view draws, the screen or its bitmap.
        RenderTarget_Set(engine.render_stencil, false, 0, 0);
        // Direct3D resets the viewport to the whole surface when the render target changes, so the
        // view's rectangle has to be set again.
        D3D_SetViewportRect(rect);
    }
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
}

// ShadowVolume_Render makes a new buffer when it next needs one.
void Shadow_FreeVolumeBuffer() { volume_buffer.reset(); }

}  // namespace tesmar
