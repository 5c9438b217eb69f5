// From the fields of a view to a camera: the rectangle in pixels, the picture plane at depth 1, and the scales that map
// a position in front of the eye to a pixel. Scripts can write anything into a view, so every quotient here has a
// guarded divisor.
#include "world/view/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/objects/engine_vars.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/device/device.h"
#include "world/view/view.h"

namespace tesmar {
namespace {

constexpr float kMinArc = 1;
constexpr float kMaxArc = 175;
constexpr float kMinNear = 1;
constexpr float kEdgeFraction = 0.001f;
/// Below this `compatibility`, full-screen pixels are corrected as if every mode had the shape of 320 x 240.
constexpr var kModernPixelCorrection = Var_FromInt(8);

/// One side of the rectangle: from a corner and a size, where size 0 reaches the far edge and ignores the corner.
std::pair<int, int> Span(var corner, var size, int screen, int target) {
    if (size == 0) return {0, target > 0 ? std::min(target, screen) : screen};
    const int first = Var_ToInt(corner);
    int last = first + Var_ToInt(size);
    if (target > 0) last = std::min(last, target);
    return {first, last};
}

/// The factor by which a full-screen mode stretches a pixel's height against its width.
float PixelCorrection(const ViewSurface& surface) {
    if (!surface.fullscreen || surface.screen.width <= 0 || surface.screen.height <= 0) return 1;
    const float ratio = static_cast<float>(surface.screen.height) / static_cast<float>(surface.screen.width);
    if (ev::compatibility < kModernPixelCorrection) return ratio * 320.0f / 240.0f;
    const float aspect = Var_ToFloat(ev::video_aspect);
    return aspect > 0 ? ratio * aspect : 1;
}

float Sign(float value) { return value < 0 ? -1.0f : 1.0f; }

/// The extents of an orthographic view: its own, or those of the picture plane at the width of the view in pixels.
OrthoExtents OrthoExtentsOf(const VIEW& view, float width, float height, float plane_width) {
    if (view.left == 0 && view.right == 0) {
        return {-0.5f * width * plane_width, 0.5f * width * plane_width, -0.5f * height * plane_width,
                0.5f * height * plane_width};
    }
    return {Var_ToFloat(view.left), Var_ToFloat(view.right), Var_ToFloat(view.bottom), Var_ToFloat(view.top)};
}

void ComputeProjection(Camera& camera, const VIEW& view, const ViewSurface& surface) {
    // A rectangle of no pixels still gets finite scales: the camera maps, it just shows nothing.
    const float width = static_cast<float>(std::max(camera.rect.Width(), 1));
    const float height = static_cast<float>(std::max(camera.rect.Height(), 1));
    const float aspect_field = Var_ToFloat(view.aspect);
    float aspect = std::fabs(aspect_field) * PixelCorrection(surface);
    if (aspect <= 0) aspect = 1;
    const float ratio = width * aspect / height;

    const float arc = std::clamp(std::fabs(camera.arc), kMinArc, kMaxArc);
    camera.plane_width = 2 * std::tan(arc * (std::numbers::pi_v<float> / 360));
    camera.plane_height = camera.plane_width / ratio;
    camera.fov_y = 2 * std::atan(camera.plane_height / 2) * Sign(aspect_field);
    camera.matrix_aspect = ratio * Sign(camera.arc * aspect_field);

    camera.ortho = (view.flags & ViewFlag::ORTHO) && camera.space == CameraSpace::kWorld;
    if (camera.ortho) camera.extents = OrthoExtentsOf(view, width, height, camera.plane_width);

    camera.degrees_x = arc / width;
    camera.degrees_y = camera.degrees_x / aspect;
    camera.scale_x = (width + 1) / camera.plane_width;
    camera.scale_y = camera.scale_x * aspect;
    camera.center_x = static_cast<float>(camera.rect.left) + camera.center_fraction_x * width - 0.5f;
    camera.center_y = static_cast<float>(camera.rect.top) + camera.center_fraction_y * height - 0.5f;
    if (camera.arc < 0) {
        camera.degrees_x = -camera.degrees_x;
        camera.scale_x = -camera.scale_x;
    }
    if (aspect_field < 0) {
        camera.degrees_y = -camera.degrees_y;
        camera.scale_y = -camera.scale_y;
    }
}

}  // namespace

ViewSurface View_CurrentSurface() {
    const ScreenSize screen = {Video_Width(), Video_Height()};
    ScreenSize target = RenderTarget_Size();
    if (target == screen && !D3D_RenderTargetTexture()) target = {};
    return {screen, target, Video_Fullscreen()};
}

ScreenRect View_ComputeRect(const VIEW& view, const ViewSurface& surface) {
    const auto [left, right] = Span(view.pos_x, view.size_x, surface.screen.width, surface.target.width);
    const auto [top, bottom] = Span(view.pos_y, view.size_y, surface.screen.height, surface.target.height);
    return {left, top, right, bottom};
}

Camera Camera_ForView(const VIEW& view, const ViewSurface& surface, CameraSpace space) {
    Camera camera = {};
    camera.rect = View_ComputeRect(view, surface);
    camera.space = space;
    camera.position = Vec_VarToFloat(view.pos);
    camera.angles = Ang_VarToFloat(view.angle);
    camera.eye = space == CameraSpace::kWorld ? camera.position : Vec3{};
    camera.axes = space == CameraSpace::kWorld ? Mat_FromAngle(camera.angles) : Mat_Identity();
    camera.arc = Var_ToFloat(view.arc);
    camera.near_clip = std::max(Var_ToFloat(view.clip_near), kMinNear);
    camera.far_clip = std::max(Var_ToFloat(view.clip_far), camera.near_clip + 1);
    // A centre on the rectangle's edge would leave one side plane without a slope.
    camera.center_fraction_x = std::clamp(Var_ToFloat(view.offset_x) + 0.5f, kEdgeFraction, 1 - kEdgeFraction);
    camera.center_fraction_y = std::clamp(Var_ToFloat(view.offset_y) + 0.5f, kEdgeFraction, 1 - kEdgeFraction);
    ComputeProjection(camera, view, surface);
    return camera;
}

Mat4 View_BuildViewMatrix(const Camera& camera) {
    // The inverse of the camera's placement: its columns are the camera's right, up and forward in Direct3D axes.
    const Vec3 eye = Vec_SwapYZ(camera.eye);
    const Vec3 columns[3] = {-Vec_SwapYZ(camera.axes[1]), Vec_SwapYZ(camera.axes[2]), Vec_SwapYZ(camera.axes[0])};
    Mat4 view = Mat4_Identity();
    for (int column = 0; column < 3; ++column) {
        view.m[0][column] = columns[column].x;
        view.m[1][column] = columns[column].y;
        view.m[2][column] = columns[column].z;
        view.m[3][column] = -Vec_Dot(columns[column], eye);
    }
    return view;
}

Mat4 View_Projection(const Camera& camera, float far_factor) {
    const float near_clip = camera.near_clip;
    const float far_clip = camera.far_clip * far_factor;
    const float depth = far_clip / (far_clip - near_clip);
    Mat4 projection = {};
    if (camera.ortho) {
        const OrthoExtents& e = camera.extents;
        const float width = e.right - e.left == 0 ? 1 : e.right - e.left;
        const float height = e.top - e.bottom == 0 ? 1 : e.top - e.bottom;
        projection.m[0][0] = 2 / width;
        projection.m[1][1] = 2 / height;
        projection.m[2][2] = 1 / (far_clip - near_clip);
        projection.m[3][0] = (e.left + e.right) / (e.left - e.right == 0 ? -1 : e.left - e.right);
        projection.m[3][1] = (e.top + e.bottom) / (e.bottom - e.top == 0 ? -1 : e.bottom - e.top);
        projection.m[3][2] = near_clip / (near_clip - far_clip);
        projection.m[3][3] = 1;
        return projection;
    }
    const float y_scale = 1 / std::tan(camera.fov_y / 2);
    projection.m[0][0] = y_scale / camera.matrix_aspect;
    projection.m[1][1] = y_scale;
    projection.m[2][2] = depth;
    projection.m[2][3] = 1;
    projection.m[3][2] = -near_clip * depth;
    return projection;
}

bool Vec_ToScreen(VECTOR& vector, const Camera& camera, bool relative) {
    const Vec3 point = Vec_VarToFloat(vector);
    const Vec3 seen = relative ? Vec3{-point.y, point.z, point.x} : camera.ToView(point);
    vector.z = Var_FromFloat(seen.z - 1);
    if (seen.z < 1) {
        vector.x = vector.y = 0;
        return false;
    }
    const Vec3 pixel = camera.ToScreen(seen);
    vector.x = Var_FromFloat(pixel.x);
    vector.y = Var_FromFloat(pixel.y);
    const ScreenRect& r = camera.rect;
    return pixel.x >= static_cast<float>(r.left) && pixel.x < static_cast<float>(r.right) &&
           pixel.y >= static_cast<float>(r.top) && pixel.y < static_cast<float>(r.bottom);
}

void Vec_ForScreen(VECTOR& vector, const Camera& camera, bool relative) {
    const float depth = Var_ToFloat(vector.z) + 1;
    const Vec3 seen = {(Var_ToFloat(vector.x) - camera.center_x) * depth / camera.scale_x,
                       (Var_ToFloat(vector.y) - camera.center_y) * depth / -camera.scale_y, depth};
    if (relative) {
        vector = Vec_FloatToVar({seen.z, -seen.x, seen.y});
        return;
    }
    vector = Vec_FloatToVar(camera.position + Vec_FromViewAxes(seen, camera.axes));
}

}  // namespace tesmar
