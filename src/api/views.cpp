#include "generated/api/views.h"

#include <algorithm>
#include <cstring>

#include "api/arguments.h"
#include "core/objects/engine_block.h"
#include "render/entity/draw_lists.h"
#include "world/view/camera.h"
#include "world/view/view.h"

namespace tesmar::api {
namespace {

/// The camera of a view, or of `camera` for null, as the view is now; null after an error.
std::optional<Camera> CameraOf(VIEW* view) {
    if (!view) view = engine.camera;
    if (!ValidPointers(view) || !ValidArguments(View_IsListed(view))) return std::nullopt;
    return Camera_ForView(*view, View_CurrentSurface());
}

VECTOR* ToScreen(VECTOR* vector, VIEW* view, bool relative) {
    if (!ValidPointers(vector)) return nullptr;
    const std::optional<Camera> camera = CameraOf(view);
    if (!camera) return nullptr;
    return Vec_ToScreen(*vector, *camera, relative) ? vector : nullptr;
}

VECTOR* ForScreen(VECTOR* vector, VIEW* view, bool relative) {
    if (!ValidPointers(vector)) return nullptr;
    const std::optional<Camera> camera = CameraOf(view);
    if (!camera) return nullptr;
    Vec_ForScreen(*vector, *camera, relative);
    return vector;
}

}  // namespace

VIEW* view_create(var layer) {
    VIEW* view = View_Create();
    if (!view) return nullptr;
    view->layer = layer;
    View_InsertByLayer(*view);
    return view;
}

VECTOR* vec_to_screen(VECTOR* vector, VIEW* view) { return ToScreen(vector, view, false); }
VECTOR* vec_for_screen(VECTOR* vector, VIEW* view) { return ForScreen(vector, view, false); }
VECTOR* rel_to_screen(VECTOR* vector, VIEW* view) { return ToScreen(vector, view, true); }
VECTOR* rel_for_screen(VECTOR* vector, VIEW* view) { return ForScreen(vector, view, true); }

float* view_to_matrix(VIEW* view, float* view_matrix, float* projection) {
    if (!ValidOrNull(view_matrix, projection)) return nullptr;
    const std::optional<Camera> camera = CameraOf(view);
    if (!camera) return nullptr;
    const Mat4 matrices[] = {View_BuildViewMatrix(*camera), View_Projection(*camera)};
    if (view_matrix) std::memcpy(view_matrix, &matrices[0], sizeof(Mat4));
    if (projection) std::memcpy(projection, &matrices[1], sizeof(Mat4));
    return view_matrix;
}

ENTITY* ent_pvs(var number, var mode) { return Ent_PvsEntry(std::max(Var_ToInt(number) - 1, 0), mode == 0 ? 0 : 1); }

}  // namespace tesmar::api
