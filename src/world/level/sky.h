// The level's own sky: a sprite entity outside the world, which `sky_cube_level` or `sky_dome_level` points at.
#pragma once

namespace tesmar {

struct BMAP;
struct ENTITY;

enum class SkyShape { kCube, kDome };

/// Makes the entity the level's sky of that shape.
void Level_MakeSky(ENTITY& entity, SkyShape shape);

/// Makes a sky of a texture that is six times as wide as high, or twice. False for any other, and if the level has such
/// a sky already.
bool Level_SkyFromTexture(const BMAP& texture);

}  // namespace tesmar
