// Builds level files. Everything is in engine axes (x forward, y left, z up), and colours are 0xRRGGBB.
//
// A level is carved and filled with boxes: rooms that touch or overlap open into each other, so a door is a small room
// between two large ones, and blocks stand in them. The builder finds the walls, bakes the lights into lightmaps with
// shadows, and can make a BSP tree with visibility rows and clip hulls. A level without rooms is open on all sides.
//
//   LevelBuilder level;
//   const Surface stone = level.AddTexture("stone", SkinImage::Checker(0xC0C0C0, 0x808080));
//   level.AddRoom({{-256, -256, 0}, {256, 256, 192}}, stone);
//   level.AddBlock({{-32, -32, 0}, {32, 32, 96}}, stone);
//   level.AddLight({.position = {128, 0, 160}, .color = 0xFFE0B0, .range = 600});
//   level.AddEntity({.name = "guard", .file = "guard.mdl", .action = "patrol", .position = {0, 128, 32}});
//   level.AddCamera({-200, 0, 96});
//   Bytes file = level.Build();
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/level/level_file.h"
#include "support/skin_image.h"

namespace tesmar {

/// What covers a polygon. Textures run on across neighbouring polygons, upright on walls.
struct Surface {
    int texture = 0;
    uint32_t flags = 0;  ///< SurfaceFlag bits.
    float scale = 1;     ///< World units for each texel.
    uint8_t ambient = 0, fog = 0;
    std::string material{};

    Surface With(uint32_t more_flags) const;
    Surface Scaled(float units_per_texel) const;
};

/// Convex and flat, with its corners clockwise seen from the front.
struct LevelPolygon {
    std::vector<Vec3> corners;
    Surface surface;

    Vec3 Normal() const;
};

/// A box of one kind of contents. Where boxes overlap, the later one counts.
struct LevelVolume {
    Box box;
    int32_t contents;
    Surface walls, floor, ceiling;  ///< A block's top is its `floor`; water shows only that.
    int zone = 0;                   ///< From a room, only its own zone is visible, and those named by SeeEachOther.
};

struct EntityPlan {
    std::string name{}, file{}, action{};
    Vec3 position{};
    Euler angles{};
    Vec3 scale = {1, 1, 1};
    std::vector<float> skills{};
    uint32_t flags = 0;
    float ambient = 0, albedo = 50;
    int path = 0;    ///< What AddPath returned.
    int parent = 0;  ///< What AddEntity returned.
    std::string material{}, string1{}, string2{};
    std::optional<SkinImage> lightmap{};
    bool short_form = false;  ///< The older record, which ends after eight skills, the flags and the ambient.
};

struct LightPlan {
    Vec3 position;
    uint32_t color = 0xFFFFFF;
    float range = 512;     ///< The light fades evenly to nothing at this distance.
    bool dynamic = false;  ///< It also lights entities.
};

struct PathPlan {
    struct Edge {
        int from, to;  ///< From 1.
        bool two_way = false;
        float weight = 1, skill = 0;
    };
    std::string name;
    std::vector<Vec3> nodes;
    std::vector<Edge> edges{};                   ///< Without any, the older form: a one-way loop.
    std::vector<std::array<float, 6>> skills{};  ///< Of the first nodes; they need `edges`.
};

/// All that a builder has been told.
struct LevelPlan {
    struct Texture {
        std::string name;
        SkinImage image;
    };
    struct Sound {
        std::string file;
        Vec3 position;
        float volume;
        int range;
    };
    struct Sun {
        float pan = 45, tilt = 30;
        uint32_t color = 0;  ///< Unless 0, it is baked too, and shines through the sky's polygons.
    };

    int version = 7;     ///< Before 7 there are no meshes, before 6 no lightmaps.
    bool meshes = true;  ///< Else faces.
    bool tree = false;
    bool lightmaps = true;
    bool entities_stand = false;     ///< On their position, in place of having their origin there.
    uint32_t base_light = 0x808080;  ///< A lightmap where no light falls. This grey shows a texture as it is.
    uint32_t ambient_color = 0;
    std::optional<std::array<uint32_t, kLevelFogColors>> fog_colors;
    Sun sun;
    /// The boxes of NARROW and FAT entities, for which the hulls are made.
    std::array<Box, 2> hull_boxes = {Box{{-16, -16, -16}, {16, 16, 16}}, Box{{-32, -32, -16}, {32, 32, 32}}};

    std::vector<Texture> textures;
    std::vector<LevelVolume> volumes;
    std::vector<std::vector<LevelPolygon>> shapes;
    std::vector<std::pair<int, int>> sight_lines;
    std::vector<EntityPlan> entities;
    std::vector<LightPlan> lights;
    std::vector<std::pair<Vec3, Euler>> cameras;
    std::vector<PathPlan> paths;
    std::vector<Sound> sounds;
};

class LevelBuilder {
public:
    /// Two rooms, open to each other at x = 0 but in zones that cannot see each other, with a tree and hulls. Each is
    /// 512 by 512 and 256 high on a floor at z = 0; the west one (x < 0) has blue walls, the east one yellow ones. A
    /// pool of water, 128 deep, lies about kPool. The path "square", of side 100, and the camera are in the west room.
    static LevelBuilder TwoRooms();
    static constexpr Vec3 kWestRoom = {-256, 0, 128}, kEastRoom = {256, 0, 128}, kPool = {-384, 128, -64};

    /// The settings, and everything that has been added.
    LevelPlan& Plan() { return plan_; }

    /// Sides must be multiples of 8. Returns a plain surface of that texture.
    Surface AddTexture(std::string name, SkinImage image);

    /// Each of these becomes one mesh. The result, valid until the next, may be given other surfaces or a zone.
    LevelVolume& AddRoom(Box box, const Surface& surface);
    LevelVolume& AddBlock(Box box, const Surface& surface);
    /// Fills part of a room. In a level of meshes, the shape engine collides with its surface as with any other.
    LevelVolume& AddWater(Box box, const Surface& surface);
    LevelBuilder& SeeEachOther(int zone, int other_zone);

    /// One mesh of any polygons. They are drawn, and solid for the shape engine, but no part of the tree's hulls.
    LevelBuilder& AddShape(std::vector<LevelPolygon> polygons);
    /// A shape: a wedge that fills the box and rises along `uphill`, which is one of the four horizontal axes.
    LevelBuilder& AddRamp(Box box, Vec3 uphill, const Surface& surface);

    /// These two return the number by which an entity refers to what was added.
    int AddEntity(EntityPlan entity);
    int AddPath(PathPlan path);
    LevelBuilder& AddLight(const LightPlan& light);
    LevelBuilder& AddCamera(Vec3 position, Euler angles = {});
    LevelBuilder& AddSound(std::string file, Vec3 position, float volume = 100, int range = 1000);

    /// The .wmb file. Throws std::length_error for what the format cannot hold.
    Bytes Build() const;

private:
    LevelPlan plan_;
};

/// Where a lump begins in a level file, for tests that damage one.
size_t LumpOffset(const Bytes& file, LevelLump lump);

}  // namespace tesmar
