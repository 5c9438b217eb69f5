// The colour of the fog that an object stands in.
#pragma once

#include <cstdint>

namespace tesmar {

/// Packs D3D_FOGCOLOR1 to 4 into the colours of the regions; once a frame.
void Fog_PackColors();

/// Chooses the colour of a fog region, 1 to 5, unless FOG_COLOR forces one on everything. Returns it as D3D_SetFog
/// takes it: 0x00RRGGBB, or kNoFog.
int32_t Fog_Select(int region);

}  // namespace tesmar
