#include "generated/api/lights.h"

#include <algorithm>

#include "api/arguments.h"
#include "render/light/lights.h"
#include "render/view/view_setup.h"
#include "world/view/view.h"

namespace tesmar::api {

ENTITY* ent_nextlight(ENTITY* entity, var number) {
    if (!ValidEntity(entity)) return nullptr;
    return Ent_NextLight(*entity, Var_ToInt(number));
}

var view_to_light(VIEW* view, var number, var mode) {
    if (view && !ValidArguments(View_IsListed(view))) return 0;
    const int n = std::max(Var_ToInt(number) - 1, 0);
    return Var_FromInt(View_ToLight(Render_CurrentView(), view, n, static_cast<uint32_t>(Var_ToInt(mode))));
}

}  // namespace tesmar::api
