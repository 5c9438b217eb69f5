// Takes over what a level file places in the world, and what it says about the world as a whole.
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "gfx/device/palette.h"
#include "world/level/level_parts.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Copies the entities, cameras and lights of a level file into the level record, and widens the
// model's box by the entity positions. For the main level it goes on to set the palette, fog, sun
// and ambient variables, and builds the paths and sounds; a map entity's file leaves those alone.
// Level_BuildObjects has to run before Level_BuildTextures, which sizes and searches its lightmap
// table by the entities stored here.
COLOR Color_UnpackToVars(uint32_t color) {
    // The lowest byte becomes the first component: 0x00FF8040 gives 64, 128, 255. The top byte is
    // ignored.
    return {Var_FromInt(color & 0xFF), Var_FromInt(color >> 8 & 0xFF), Var_FromInt(color >> 16 & 0xFF)};
}

void SetFogColors(std::span<const uint32_t, kLevelFogColors> colors) {
    ev::d3d_fogcolor1 = Color_UnpackToVars(colors[0]);
    ev::d3d_fogcolor2 = Color_UnpackToVars(colors[1]);
    ev::d3d_fogcolor3 = Color_UnpackToVars(colors[2]);
    ev::d3d_fogcolor4 = Color_UnpackToVars(colors[3]);
}

void ApplySettings(const LevelSettings& settings, LevelRecord& level) {
    ev::sun_angle.pan = Var_FromFloat(settings.sun_pan);
    ev::sun_angle.tilt = Var_FromFloat(settings.sun_tilt);
    level.without_bsp = settings.flags & kLevelWithoutBsp;
    // Below this compatibility the two colours in the file are ignored. Above it, a colour of zero
    // means that none was given, and the variable keeps its value.
    if (ev::compatibility >= Var_FromInt(7)) {
        if (settings.ambient_color) ev::ambient_color = Color_UnpackToVars(settings.ambient_color);
        if (settings.sun_color) ev::sun_color = Color_UnpackToVars(settings.sun_color);
    }
    if (settings.flags & kLevelHasFog) SetFogColors(settings.fog_colors);
}

/// Scripts get an entity's texts as bare characters, which must not be mistaken for the handle word of a STRING.
std::span<const LevelEntityRecord> CopyEntities(const std::vector<LevelEntityRecord>& sources) {
    const std::span<LevelEntityRecord> records = Level_CopyArray(sources);
    for (LevelEntityRecord& record : records) {
        for (char* text : {record.name, record.string1, record.string2}) {
            // Clearing the last byte of the handle word breaks the likeness, at the price of
            // ending the text there.
            if (Str_IsString(text)) text[sizeof(ObjectHandle) - 1] = '\0';
        }
    }
    return records;
}

void LoadSounds(std::span<const LevelFileSound> sources, LevelRecord& level) {
    if (!world_hooks.sound.load) return;
    // Room for all, but `level.sounds` covers only those that loaded. If the second of three
    // fails, the third takes slot 1, and no entry is without a sound.
    const std::span<LevelSound> sounds = Level_NewArray<LevelSound>(sources.size());
    for (const LevelFileSound& source : sources) {
        if (SOUND* sound = world_hooks.sound.load(source.file.c_str())) {
            level.sounds = sounds.first(level.sounds.size() + 1);
            level.sounds.back() = {source.position, source.volume, source.range, sound};
        } else if (!Engine_InMode(MODE_LEVEL) && ev::warn_level > 0) {
            Level_Complain(kErrOpenMedia, source.file);
        }
    }
}

void BuildPath(const LevelFilePath& source, LevelPath& path) {
    Str_Copy(path.name, source.name);
    path.nodes = Level_NewArray<VECTOR>(source.nodes.size());
    // Nodes and skills share an index, so both arrays have the length of the node list.
    path.skills = Level_NewArray<PathSkills>(source.nodes.size());
    path.edges = Level_NewArray<PathEdge>(source.edges.size());
    for (size_t i = 0; i < path.nodes.size(); ++i) {
        path.nodes[i] = Vec_FloatToVar(source.nodes[i].position);
        std::ranges::transform(source.nodes[i].skills, path.skills[i].begin(), Var_FromFloat);
    }
    for (size_t i = 0; i < path.edges.size(); ++i) {
        const LevelFileEdge& edge = source.edges[i];
        // The values start out empty and are filled by the next statement.
        path.edges[i] = {edge.from, edge.to, Var_FromFloat(edge.length), {}};
        std::ranges::transform(edge.values, path.edges[i].values, Var_FromFloat);
    }
}

/// Saved games know a path by where it would begin if all lay one after the other, each behind a header.
void BuildPaths(std::span<const LevelFilePath> sources, LevelRecord& level) {
    constexpr uint32_t kHeaderSize = 44;
    level.paths = Level_NewArray<LevelPath>(sources.size());
    uint32_t offset = 0;
    size_t node_count = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        LevelPath& path = level.paths[i];
        BuildPath(sources[i], path);
        // Adding one keeps the first path's number from being zero.
        path.id = offset + 1;
        // If a path's three arrays take 100 bytes, the next begins at 144 and has the number 145.
        // The sizes of the element types thus enter the numbers, and changing one of them changes
        // what saved games refer to.
        offset += kHeaderSize + path.nodes.size_bytes() + path.skills.size_bytes() + path.edges.size_bytes();
        node_count += path.nodes.size();
    }

    // One flat table over the nodes of all paths; they were counted above so that it can be
    // allocated in one piece.
    level.path_nodes = Level_NewArray<PathNodeEntry>(node_count);
    auto entry = level.path_nodes.begin();
    for (LevelPath& path : level.paths) {
        int32_t number = 0;
        // The entry keeps the address of the node in the path's own array, so the loop must go by
        // reference. Numbers begin at 1 and start again with each path.
        for (const VECTOR& node : path.nodes) *entry++ = {&node, kNodeOutOfRange, &path, ++number};
    }
}

}  // namespace

void Level_BuildObjects(const LevelBuild& build) {
    const LevelObjects& objects = build.file.objects;
    LevelRecord& level = build.level;
    Diag_Printf("\n%zu entities %zu cameras %zu lights %zu sounds %zu paths\n", objects.entities.size(),
                objects.cameras.size(), objects.lights.size(), objects.sounds.size(), objects.paths.size());
    for (const std::string& model_file : objects.bad_scales) Level_Complain(kErrBadScale, model_file);

    level.entities = CopyEntities(objects.entities);
    level.cameras = Level_CopyArray(objects.cameras);
    level.lights = Level_CopyArray(objects.lights);
    // An entity outside the level's geometry still lies within its box.
    for (const LevelEntityRecord& entity : level.entities) Box_AddPoint(build.model.box, entity.position);
    if (!build.is_main) return;

    if (!build.file.palette.empty()) Palette_Set(build.file.palette);
    if (build.file.fog_colors) SetFogColors(*build.file.fog_colors);
    // Comes after the file's separate fog colours, so fog in the settings replaces them.
    if (objects.settings) ApplySettings(*objects.settings, level);
    BuildPaths(objects.paths, level);
    LoadSounds(objects.sounds, level);
}

}  // namespace tesmar
