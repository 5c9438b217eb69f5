// What a level places in the world beside its geometry: entities, cameras, lights, sounds, paths and settings.
//
// Positions are in engine axes and angles in degrees. Records with a size check are stored in the file as they stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/angle.h"
#include "base/bytes.h"
#include "base/vec.h"

namespace tesmar {

enum class LevelObjectType : uint32_t {
    kCamera = 1,
    kLight = 2,
    kShortEntity = 3,
    kSound = 4,
    kSettings = 5,
    kPath = 6,
    kEntity = 7,
};

/// Bits of LevelEntityRecord::flags that mean more than the entity flag in their place.
inline constexpr uint32_t kLevelEntityLocal = 0x2000000;
inline constexpr uint32_t kLevelEntityPolygon = 0x4000000;  ///< Implies kLevelEntityOwnHull.
inline constexpr uint32_t kLevelEntityStands = 0x10000000;  ///< The model's lowest point goes to the position.
inline constexpr uint32_t kLevelEntityOwnHull = 0x20000000;

inline constexpr float kLevelEntityAlbedo = 50;  ///< Where a file gives none.
inline constexpr int kLevelEntitySkills = 20;
inline constexpr int kLevelActionLength = 20;

/// Every text is terminated once the record has been read.
struct LevelEntityRecord {
    uint32_t object_number;  ///< The object's type in the file; its place in the object lump once read.
    Vec3 position;
    Euler angles;
    Vec3 scale;
    char name[33];
    char model_file[33];
    char action[34];
    float skills[kLevelEntitySkills];
    uint32_t flags;
    float ambient, albedo;
    int32_t path;    ///< From 1; 0 is none.
    int32_t parent;  ///< The number of another entity record, from 1; 0 is none.
    char material[33];
    char string1[33];
    char string2[33];
    uint8_t reserved[33];
};
static_assert(sizeof(LevelEntityRecord) == 372 && offsetof(LevelEntityRecord, skills) == 140);
static_assert(offsetof(LevelEntityRecord, material) == 240 && offsetof(LevelEntityRecord, string2) == 306);

struct LevelCamera {
    LevelObjectType type;
    Vec3 position;
    Euler angles;
    uint32_t reserved[7];
};
static_assert(sizeof(LevelCamera) == 56);

/// A light with this flag also lights entities, as a device light; others are only part of the lightmaps.
inline constexpr uint32_t kLevelLightDynamic = 2;

struct LevelLight {
    LevelObjectType type;
    Vec3 position;
    float red, green, blue;  ///< In percent.
    float range;
    uint32_t flags;
};
static_assert(sizeof(LevelLight) == 36);

struct LevelFileSound {
    Vec3 position;
    float volume;  ///< In percent.
    float range;
    std::string file;
};

struct LevelFileEdge {
    int32_t from, to;  ///< Node numbers, from 1.
    float length;      ///< Negative for an edge that may be walked both ways.
    float values[3];
};

struct LevelFilePath {
    struct Node {
        Vec3 position;
        float skills[6];
    };
    std::string name;
    std::vector<Node> nodes;
    std::vector<LevelFileEdge> edges;
};

/// Bits of LevelSettings::flags.
inline constexpr uint8_t kLevelHasLightmaps = 1;
inline constexpr uint8_t kLevelKeepsOrigins = 2;  ///< Without it, entities stand on their position.
inline constexpr uint8_t kLevelWithoutBsp = 4;
inline constexpr uint8_t kLevelHasFog = 32;
inline constexpr uint8_t kLevelHasEntityLightmaps = 64;

inline constexpr int kLevelFogColors = 4;
inline constexpr int kSmallestLightmapPage = 256;

/// Colours are 0x00RRGGBB.
struct LevelSettings {
    float sun_pan = 0, sun_tilt = 0;
    uint8_t flags = kLevelKeepsOrigins;
    uint8_t page_shift = 0;  ///< Lightmap pages are kSmallestLightmapPage << page_shift texels square.
    uint32_t sun_color = 0, ambient_color = 0;  ///< 0 leaves the engine's own.
    uint32_t fog_colors[kLevelFogColors] = {};
};

struct LevelObjects {
    std::vector<LevelEntityRecord> entities;
    std::vector<LevelCamera> cameras;
    std::vector<LevelLight> lights;
    std::vector<LevelFileSound> sounds;
    std::vector<LevelFilePath> paths;
    std::optional<LevelSettings> settings;
    /// The model file of an entity, once for each scale component that was out of range and has been reset.
    std::vector<std::string> bad_scales;
};

/// Whether a name in a level file is set: the level editor writes "ndef" for none.
bool Name_IsDefined(std::string_view name);

/// Reads the object lump of a level file of the given version; nothing if it is malformed.
std::optional<LevelObjects> LevelFile_ReadObjects(ByteReader lump, int version);

}  // namespace tesmar
