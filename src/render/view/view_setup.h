// Making a view the one that is drawn: its camera, the matrices that scripts and effects see, and the device's states.
#pragma once

#include "render/draw_context.h"

namespace tesmar {

/// The state in which to draw a view into the present render target. It changes nothing but the render stamp.
ViewState View_Activate(VIEW& view, CameraSpace space = CameraSpace::kWorld);

/// Publishes the view's matrices, and gives the device those, the winding and the clip plane.
void View_Setup(const ViewState& view);

/// Sets `matProj` and the device's projection, reaching `far_factor` times as far as the camera does.
void View_SetProjection(const Camera& camera, float far_factor = 1);

/// Sets `matWorld` and the device's world transform, in Direct3D axes.
void Mat_SetWorld(const Mat4& world);

/// While one of these lives, its view is the one that Render_CurrentView gives.
class CurrentView {
public:
    explicit CurrentView(ViewState& view);
    ~CurrentView();
    CurrentView(const CurrentView&) = delete;
    CurrentView& operator=(const CurrentView&) = delete;

private:
    ViewState* outer_;
};

/// For script functions: the view that is being drawn, or else Render_LightView.
ViewState* Render_CurrentView();

/// `light_view` as it was last drawn; null if it has not been, or has been removed since.
ViewState* Render_LightView();

/// The stamp of the view that was drawn last.
uint32_t Render_Stamp();

/// Forgets the last drawing of `light_view`; for a new run of the engine.
void View_ResetSetup();

}  // namespace tesmar
