// What follows from the fields of a view: its rectangle, its projection, and the mapping between world and screen.
//
// A Camera is a value and needs no device, so a script can project a point at any time, on a server too, without
// disturbing the view that is being drawn.
#pragma once

#include "base/angle.h"
#include "base/matrix.h"
#include "gfx/screen_rect.h"

namespace tesmar {

struct VIEW;

/// Where the things that a camera looks at are placed.
enum class CameraSpace {
    kWorld,
    kView,  ///< Relative to the camera, as layer entities are.
};

/// What a view's rectangle is cut from.
struct ViewSurface {
    ScreenSize screen;
    ScreenSize target;  ///< Of the bitmap that is being drawn into; 0 by 0 for the screen.
    bool fullscreen = false;
};

/// The sides of an orthographic view volume, in world units from the eye.
struct OrthoExtents {
    float left, right, bottom, top;
};

struct Camera {
    ScreenRect rect;
    CameraSpace space;
    Vec3 position;  ///< The view's, in either space.
    Euler angles;
    Vec3 eye;   ///< `position`, or the origin in view space.
    Mat3 axes;  ///< Forward, left and up by `angles`, or unturned in view space.

    float arc;  ///< As the view has it.
    float near_clip, far_clip;
    float center_fraction_x, center_fraction_y;
    float plane_width, plane_height;  ///< Of the picture at depth 1.
    float fov_y;                      ///< In radians; negative in a picture mirrored top to bottom.
    float matrix_aspect;              ///< Width over height, for the projection; negative in a mirrored picture.
    bool ortho;                       ///< Never in view space.
    OrthoExtents extents;

    float center_x, center_y;    ///< The pixel that the camera looks at.
    float scale_x, scale_y;      ///< Pixels for one unit at depth 1; negative in a mirrored picture.
    float degrees_x, degrees_y;  ///< For one pixel, with the same signs.

    bool Mirrored() const { return scale_x * scale_y < 0; }

    /// What the depth buffer holds for a point whose depth is 1 / `inverse_depth`.
    float BufferDepth(float inverse_depth) const {
        return far_clip / (far_clip - near_clip) * (1 - near_clip * inverse_depth);
    }

    /// A position as (right, up, depth) from the eye.
    Vec3 ToView(Vec3 point) const { return Vec_ToViewAxes(point - eye, axes); }

    /// The pixel of a result of ToView whose depth is above 0; z stays the depth.
    Vec3 ToScreen(Vec3 seen) const {
        return {center_x + scale_x * seen.x / seen.z, center_y - scale_y * seen.y / seen.z, seen.z};
    }
};

/// The screen and the render target as they are now.
ViewSurface View_CurrentSurface();

/// The pixels that a view covers; may be empty.
ScreenRect View_ComputeRect(const VIEW& view, const ViewSurface& surface);

/// The camera of a view. Every value is finite, whatever the view holds.
Camera Camera_ForView(const VIEW& view, const ViewSurface& surface, CameraSpace space = CameraSpace::kWorld);

/// The view matrix, in Direct3D axes.
Mat4 View_BuildViewMatrix(const Camera& camera);

/// The projection matrix, which reaches `far_factor` times as far as the camera does.
Mat4 View_Projection(const Camera& camera, float far_factor = 1);

/// Turns a position into a pixel and its distance behind the view plane, one unit ahead. False if the pixel is outside
/// the view; if the position is before that plane, x and y become 0 as well. A `relative` vector is an offset in the
/// camera's own axes (forward, left, up) rather than a world position.
bool Vec_ToScreen(VECTOR& vector, const Camera& camera, bool relative = false);

/// The inverse of Vec_ToScreen.
void Vec_ForScreen(VECTOR& vector, const Camera& camera, bool relative = false);

}  // namespace tesmar
