// A view's camera becomes the device's: its matrices, which scripts and effects read through the engine variable block,
// its winding, its clip plane, and the states that hold for everything it draws.
#include "render/view/view_setup.h"

#include <d3d9.h>

#include <algorithm>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/device/caps.h"
#include "gfx/device/device.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"

namespace tesmar {
namespace {

constexpr int kMaxAmbient = 127;
/// The view's ALPHA is in percent, and 100 % is 255.
constexpr float kAlphaBytesPerPercent = 2.55f;

struct SetupState {
    uint32_t stamp = 0;
    ViewState* current = nullptr;
    /// The last drawing of `light_view`, kept between frames for the tests that scripts make then.
    ViewState light_view = {};
    bool light_view_drawn = false;
};
SetupState setup;

void SetDeviceTransform(D3DTRANSFORMSTATETYPE which, const Mat4& matrix) {
    if (IDirect3DDevice9* device = D3D_GetDevice()) {
        device->SetTransform(which, reinterpret_cast<const D3DMATRIX*>(&matrix));
    }
}

/// The plane at which a PORTALCLIP view cuts, facing what stays.
std::optional<Plane> ClipPlaneOf(const VIEW& view) {
    if (!(view.flags & ViewFlag::PORTALCLIP)) return std::nullopt;
    const Vec3 normal = Vec_VarToFloat(view.portal_normal);
    return Plane{normal, Vec_Dot(normal, Vec_VarToFloat(view.portal_pos))};
}

}  // namespace

ViewState View_Activate(VIEW& view, CameraSpace space) {
    ViewState state = {};
    state.view = &view;
    state.camera = Camera_ForView(view, View_CurrentSurface(), space);
    state.frustum = Frustum_Build(state.camera);
    if (space == CameraSpace::kWorld) state.frustum.clip_plane = ClipPlaneOf(view);
    state.stamp = ++setup.stamp;
    state.pool_epoch = Ent_PoolEpoch();
    if (view.flags & (ViewFlag::TRANSLUCENT | ViewFlag::NOBUFFER)) {
        state.alpha_byte = std::clamp(static_cast<int>(Var_ToFloat(view.alpha) * kAlphaBytesPerPercent), 0, 255);
        state.alpha = std::clamp(Var_ToFloat(view.alpha) / 100, 0.0f, 1.0f);
    } else {
        state.alpha_byte = 255;
        state.alpha = 1;
    }
    state.ambient = Var_ToInt(view.ambient);
    if (!D3D_HasCap(kCapSignedAdd)) state.ambient = std::clamp(state.ambient, 0, kMaxAmbient);
    return state;
}

void View_SetProjection(const Camera& camera, float far_factor) {
    *engine.matProj = View_Projection(camera, far_factor);
    SetDeviceTransform(D3DTS_PROJECTION, *engine.matProj);
}

void Mat_SetWorld(const Mat4& world) {
    *engine.matWorld = world;
    SetDeviceTransform(D3DTS_WORLD, world);
}

void View_Setup(const ViewState& view) {
    const Camera& camera = view.camera;
    *engine.matTexture = Mat4_Identity();
    *engine.matView = View_BuildViewMatrix(camera);
    *engine.matViewInv = Mat4_Inverse(*engine.matView).value_or(Mat4_Identity());
    View_SetProjection(camera);
    *engine.matViewProj = Mat4_Multiply(*engine.matView, *engine.matProj);
    Mat_SetWorld(Mat4_Identity());
    SetDeviceTransform(D3DTS_VIEW, *engine.matView);

    if (view.view == engine.light_view && camera.space == CameraSpace::kWorld) {
        setup.light_view = view;
        setup.light_view_drawn = true;
    }
    if (!D3D_HasDevice()) return;
    const VIEW& fields = *view.view;
    View_InitRenderStates(FogRange{Var_ToFloat(fields.fog_start), Var_ToFloat(fields.fog_end)});
    // A mirrored picture turns every face around, and so does CULL_CW.
    D3D_SetCullWinding(camera.Mirrored() == static_cast<bool>(fields.flags & ViewFlag::CULL_CW));
    if (view.frustum.clip_plane && camera.space == CameraSpace::kWorld) {
        D3D_SetClipPlane(fields.portal_pos, fields.portal_normal);
    } else {
        D3D_DisableClipPlane();
    }
    D3D_SetViewportRect(camera.rect);
}

CurrentView::CurrentView(ViewState& view) : outer_(setup.current) { setup.current = &view; }

CurrentView::~CurrentView() { setup.current = outer_; }

ViewState* Render_CurrentView() { return setup.current ? setup.current : Render_LightView(); }

ViewState* Render_LightView() {
    if (!setup.light_view_drawn || !View_IsListed(setup.light_view.view)) return nullptr;
    return &setup.light_view;
}

uint32_t Render_Stamp() { return setup.stamp; }

void View_ResetSetup() { setup = {}; }

}  // namespace tesmar
