// Makes the level's sky entities.
#include "world/level/sky.h"

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/image_file.h"
#include "world/entity/appearance.h"
#include "world/entity/lifecycle.h"
#include "world/model/model_table.h"

namespace tesmar {

// Registers the entity in the engine's pointer for its shape, which is also what
// Level_SkyFromTexture tests before it makes another. Only a dome is given the scrolling speed.
void Level_MakeSky(ENTITY& entity, SkyShape shape) {
    entity.flags |= EntFlag::kOutsideWorld;
    entity.flags2 |= EntFlag2::SKY | EntFlag2::SHOW | (shape == SkyShape::kCube ? EntFlag2::CUBE : EntFlag2::DOME);
    entity.material = engine.mat_unlit;
    if (shape == SkyShape::kCube) {
        engine.sky_cube_level = &entity;
    } else {
        engine.sky_dome_level = &entity;
        entity.u = ev::sky_speed.x;
        entity.v = ev::sky_speed.y;
    }
}

bool Level_SkyFromTexture(const BMAP& texture) {
    if (texture.flags & kBmapFileImage) return false;
    // The proportions decide the shape: 1536x256 makes a cube, 1024x512 a dome. A shape that the
    // level already has counts as no match.
    const bool cube = texture.width == 6 * texture.height && !engine.sky_cube_level;
    const bool dome = texture.width == 2 * texture.height && !engine.sky_dome_level;
    if (!cube && !dome) return false;

    // The format serves as the number of bytes per pixel. Starting with a size_t keeps the whole
    // product in that type.
    const size_t size = size_t{1} * texture.width * texture.height * texture.format;
    const Image image{texture.width, texture.height, texture.format, 0, ImagePixels({texture.pixels, size})};
    ModelRecord* model = Model_LoadImage(cube ? "*skycube+6" : "*skydome+2", image);
    ENTITY* entity = model ? Ent_CreateRecord({}, false) : nullptr;
    // Reached without an entity if either the model or the entity record could not be made.
    if (!entity) return false;
    Ent_SetModel(*entity, model);
    Level_MakeSky(*entity, cube ? SkyShape::kCube : SkyShape::kDome);
    Ent_Preload(*entity);
    return true;
}

}  // namespace tesmar
