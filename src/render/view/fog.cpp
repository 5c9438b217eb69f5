// The fog colours of the four fog regions, packed once a frame from D3D_FOGCOLOR1 to 4. An object stands in the region
// that its floor, or its texture, names; FOG_COLOR above 0 puts everything in one region for the frame.
#include "render/view/fog.h"

#include <algorithm>
#include <array>

#include "core/objects/engine_vars.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"

namespace tesmar {
namespace {

constexpr int kFogRegions = 4;

struct FogState {
    std::array<int32_t, kFogRegions + 1> colors = {};  // By region, from 1.
};
FogState fog;

}  // namespace

void Fog_PackColors() {
    const COLOR* sources[kFogRegions] = {&ev::d3d_fogcolor1, &ev::d3d_fogcolor2, &ev::d3d_fogcolor3,
                                         &ev::d3d_fogcolor4};
    for (int region = 1; region <= kFogRegions; ++region) {
        fog.colors[region] = static_cast<int32_t>(Color_ToRgb(*sources[region - 1]));
    }
}

int32_t Fog_Select(int region) {
    const int forced = std::clamp(Var_ToInt(ev::fog_color), 0, kFogRegions);
    if (forced > 0) region = forced;
    return region >= 1 && region <= kFogRegions ? fog.colors[region] : kNoFog;
}

}  // namespace tesmar
