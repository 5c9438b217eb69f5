// Collects a level's plan. The work is done in level/: the walls, the tree, the light and the file.
#include "support/level_builder.h"

#include "support/level/level_compiler.h"

namespace tesmar {

// The builder only stores what it is told, and nothing is checked against other parts of the plan
// until Build. There a copy of the plan goes through the stages in level/, which share a
// CompiledLevel: the polygons come first, since the lightmaps are baked onto them, and the file is
// written last. Textures, entities and paths are referred to by numbers that follow from the order
// in which they were added.
Surface Surface::With(uint32_t more_flags) const {
    Surface surface = *this;
    surface.flags |= more_flags;
    return surface;
}

Surface Surface::Scaled(float units_per_texel) const {
    Surface surface = *this;
    surface.scale = units_per_texel;
    return surface;
}

Vec3 LevelPolygon::Normal() const {
    // The first three corners decide, so they must not lie on one line. (0, 0, 0), (0, 1, 0) and
    // (1, 1, 0) give a normal up.
    return Vec_NormalizeUnit(Vec_Cross(corners[2] - corners[0], corners[1] - corners[0]));
}

LevelBuilder LevelBuilder::TwoRooms() {
    LevelBuilder level;
    level.Plan().tree = true;
    const Surface blue = level.AddTexture("blue", SkinImage::Checker(0x4060E0, 0x3048B0)).Scaled(4);
    const Surface yellow = level.AddTexture("yellow", SkinImage::Checker(0xE0D040, 0xB0A030)).Scaled(4);
    const Surface floor = level.AddTexture("floor", SkinImage::Checker(0xA0A0A0, 0x707070)).Scaled(4);
    const Surface water = level.AddTexture("water", SkinImage::Checker(0x20A0A0, 0x108080));

    level.AddRoom({{-512, -256, 0}, {0, 256, 256}}, blue).floor = floor;
    // The reference must be used before the next volume is added, which may move them all.
    LevelVolume& east = level.AddRoom({{0, -256, 0}, {512, 256, 256}}, yellow);
    east.floor = floor;
    east.zone = 1;
    const Box pool = {{-480, 32, -128}, {-288, 224, 0}};
    // The pool is first dug as a room, which gives it walls and opens it to the room above, and
    // then filled. The water has the same box and comes later, so it decides the contents.
    level.AddRoom(pool, floor);
    level.AddWater(pool, water);

    level.AddPath({"square", {{-200, -200, 32}, {-100, -200, 32}, {-100, -100, 32}, {-200, -100, 32}}});
    level.AddCamera(kWestRoom);
    return level;
}

Surface LevelBuilder::AddTexture(std::string name, SkinImage image) {
    plan_.textures.push_back({std::move(name), std::move(image)});
    // Textures count from 0, unlike entities and paths.
    return {.texture = static_cast<int>(plan_.textures.size()) - 1};
}

LevelVolume& LevelBuilder::AddRoom(Box box, const Surface& surface) {
    return plan_.volumes.emplace_back(LevelVolume{box, kContentsOpen, surface, surface, surface});
}

LevelVolume& LevelBuilder::AddBlock(Box box, const Surface& surface) {
    return plan_.volumes.emplace_back(LevelVolume{box, kContentsSolid, surface, surface, surface});
}

LevelVolume& LevelBuilder::AddWater(Box box, const Surface& surface) {
    // The first flag keeps the surface from getting a lightmap, the second lets light through to
    // the bottom.
    const Surface top = surface.With(SurfaceFlag::kTurbulent | SurfaceFlag::kPassable);
    return plan_.volumes.emplace_back(LevelVolume{box, kContentsPassable, top, top, top});
}

LevelBuilder& LevelBuilder::SeeEachOther(int zone, int other_zone) {
    plan_.sight_lines.emplace_back(zone, other_zone);
    plan_.sight_lines.emplace_back(other_zone, zone);
    return *this;
}

LevelBuilder& LevelBuilder::AddShape(std::vector<LevelPolygon> polygons) {
    plan_.shapes.push_back(std::move(polygons));
    return *this;
}

LevelBuilder& LevelBuilder::AddRamp(Box box, Vec3 uphill, const Surface& surface) {
    const Vec3 half = (box.max - box.min) / 2;
    const Vec3 middle = {box.min.x + half.x, box.min.y + half.y, box.min.z};
    // As `uphill` is a unit axis, this picks half the box's length along it. In a box from (0, 0,
    // 0) to (128, 64, 32) with `uphill` (1, 0, 0), `ahead` is (64, 0, 0), `left` is (0, 32, 0),
    // and the slope rises from x = 0 to a height of 32 at x = 128.
    const Vec3 ahead = Vec_MulComponents(uphill, half), left = Vec_MulComponents({-uphill.y, uphill.x, 0}, half);
    const Vec3 up = {0, 0, 2 * half.z};
    const Vec3 foot_left = middle - ahead + left, foot_right = middle - ahead - left;
    const Vec3 back_left = middle + ahead + left, back_right = middle + ahead - left;
    // The slope, the back and the two sides, each clockwise from outside; there is no underside.
    return AddShape({{{foot_left, back_left + up, back_right + up, foot_right}, surface},
                     {{back_right + up, back_left + up, back_left, back_right}, surface},
                     {{foot_left, back_left, back_left + up}, surface},
                     {{foot_right, back_right + up, back_right}, surface}});
}

int LevelBuilder::AddEntity(EntityPlan entity) {
    plan_.entities.push_back(std::move(entity));
    // The size after adding, so the first entity is 1. This is also its number in the object lump,
    // where the settings are 0.
    return static_cast<int>(plan_.entities.size());
}

int LevelBuilder::AddPath(PathPlan path) {
    plan_.paths.push_back(std::move(path));
    return static_cast<int>(plan_.paths.size());
}

LevelBuilder& LevelBuilder::AddLight(const LightPlan& light) {
    plan_.lights.push_back(light);
    return *this;
}

LevelBuilder& LevelBuilder::AddCamera(Vec3 position, Euler angles) {
    plan_.cameras.emplace_back(position, angles);
    return *this;
}

LevelBuilder& LevelBuilder::AddSound(std::string file, Vec3 position, float volume, int range) {
    plan_.sounds.push_back({std::move(file), position, volume, range});
    return *this;
}

Bytes LevelBuilder::Build() const {
    // Limits of the version change only this copy, so a test can build, set another version in
    // Plan() and build again with its own settings intact.
    LevelPlan plan = plan_;
    plan.meshes &= plan.version >= 7;
    plan.lightmaps &= plan.version >= 6;

    CompiledLevel level;
    FindPolygons(plan, level);
    if (plan.lightmaps) BakeLightmaps(plan, level);
    if (plan.tree) BuildTrees(plan, level);
    return WriteLevel(plan, level);
}

size_t LumpOffset(const Bytes& file, LevelLump lump) {
    // After 4 bytes, each lump has an entry of 8 that begins with its offset; the entry of lump 3
    // is at 4 + 8 * 3 = 28.
    return ByteReader(file).At(4 + 8 * static_cast<size_t>(lump)).U32();
}

}  // namespace tesmar
