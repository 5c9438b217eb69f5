// Writes the object lump field by field, without the reader's records, so that the two do not share a mistake.
#include <algorithm>

#include "support/level/level_compiler.h"

namespace tesmar {
namespace {

/// The settings come first, so entity i, from 0, is object i + 1.
constexpr uint32_t kFirstEntityObject = 1;

// Every object is written by a function of its own into a fresh writer, which starts with the type
// here; offsets therefore count from the start of the record. Fields follow in file order, and
// PadTo fills the gaps up to the next fixed offset. WriteObjects gathers the finished records and
// WriteIndexedLump puts the table of offsets before them. WriteEntityLightmaps refers to entities
// by their place in that table, so the settings and then the entities must stay in front.
ByteWriter Begin(LevelObjectType type) {
    ByteWriter out;
    out.Write(type);
    return out;
}

// The record must not have passed `offset` yet: the difference is unsigned and would wrap round to
// a huge count.
void PadTo(ByteWriter& out, size_t offset) { out.Zeros(offset - out.Size()); }

// Writes exactly `count` floats, so that what follows keeps its offset: three skills of eight are
// followed by five zeros, and a ninth is dropped.
void WriteFloats(ByteWriter& out, std::span<const float> values, size_t count) {
    for (size_t i = 0; i < count; ++i) out.F32(i < values.size() ? values[i] : 0);
}

Bytes WriteSettings(const LevelPlan& plan) {
    const auto has_lightmap = [](const EntityPlan& entity) { return entity.lightmap.has_value(); };
    ByteWriter out = Begin(LevelObjectType::kSettings);
    PadTo(out, 16);
    out.F32(plan.sun.pan);
    out.F32(plan.sun.tilt);
    // Two of the flags say that something is absent, so they are set when `entities_stand` or
    // `tree` is false.
    out.U8((plan.lightmaps ? kLevelHasLightmaps : 0) | (plan.entities_stand ? 0 : kLevelKeepsOrigins) |
           (plan.tree ? 0 : kLevelWithoutBsp) | (plan.fog_colors ? kLevelHasFog : 0) |
           (std::any_of(plan.entities.begin(), plan.entities.end(), has_lightmap) ? kLevelHasEntityLightmaps : 0));
    PadTo(out, 36);
    out.U32(plan.sun.color);
    out.U32(plan.ambient_color);
    // Written as zeros when there is no fog, so the record has the same length either way; the
    // flag above tells the two apart.
    out.Write(plan.fog_colors.value_or(std::array<uint32_t, kLevelFogColors>{}));
    return out.Release();
}

Bytes WriteEntity(const EntityPlan& entity) {
    ByteWriter out = Begin(entity.short_form ? LevelObjectType::kShortEntity : LevelObjectType::kEntity);
    out.Write(entity.position);
    out.Write(entity.angles);
    out.Write(entity.scale);
    if (entity.short_form) {
        out.FixedText(entity.name, 20);
        // The file takes 13 bytes and leaves 20 for the action, or takes all 33 itself.
        // "guard.mdl" keeps its action; a name of 13 characters or more loses it.
        out.FixedText(entity.file, entity.file.size() < 13 ? 13 : 33);
        if (entity.file.size() < 13) out.FixedText(entity.action, 20);
        PadTo(out, 96);
        WriteFloats(out, entity.skills, 8);
        out.U32(entity.flags);
        out.F32(entity.ambient);
        return out.Release();
    }
    out.FixedText(entity.name, 33);
    out.FixedText(entity.file, 33);
    out.FixedText(entity.action, 20);
    PadTo(out, 140);
    WriteFloats(out, entity.skills, 20);
    out.U32(entity.flags);
    out.F32(entity.ambient);
    out.F32(entity.albedo);
    out.I32(entity.path);
    out.I32(entity.parent);
    for (const std::string& text : {entity.material, entity.string1, entity.string2}) out.FixedText(text, 33);
    // The skills end at 220, the five numbers at 240 and the three texts at 339, which leaves 33
    // zeros.
    PadTo(out, 372);
    return out.Release();
}

Bytes WriteCamera(Vec3 position, Euler angles) {
    ByteWriter out = Begin(LevelObjectType::kCamera);
    out.Write(position);
    out.Write(angles);
    PadTo(out, 56);
    return out.Release();
}

Bytes WriteLight(const LightPlan& light) {
    ByteWriter out = Begin(LevelObjectType::kLight);
    out.Write(light.position);
    // Red, green and blue in per cent: 0xFF becomes 100, and 0x80 about 50.2.
    for (int shift : {16, 8, 0}) out.F32(static_cast<float>(light.color >> shift & 0xFF) * 100 / 255);
    out.F32(light.range);
    out.U32(light.dynamic ? kLevelLightDynamic : 0);
    return out.Release();
}

Bytes WriteSound(const LevelPlan::Sound& sound) {
    ByteWriter out = Begin(LevelObjectType::kSound);
    out.Write(sound.position);
    out.F32(sound.volume);
    PadTo(out, 28);
    out.I32(sound.range);
    PadTo(out, 36);
    // Rounds up to a multiple of 4 with room for at least one zero at the end: 7 characters take 8
    // bytes, and 8 take 12.
    out.FixedText(sound.file, sound.file.size() / 4 * 4 + 4);
    return out.Release();
}

Bytes WritePath(const PathPlan& path) {
    const auto nodes = static_cast<uint32_t>(path.nodes.size()), edges = static_cast<uint32_t>(path.edges.size());
    ByteWriter out = Begin(LevelObjectType::kPath);
    out.FixedText(path.name, 20);
    out.F32(edges == 0 ? 0 : static_cast<float>(nodes));
    PadTo(out, 40);
    // With edges, this counts groups of three floats: one for a node's position, two for its six
    // skills, two for an edge. Four nodes and five edges make 3 * 4 + 2 * 5 = 22.
    out.U32(edges == 0 ? nodes : 3 * nodes + 2 * edges);
    out.Array(path.nodes);
    if (edges == 0) return out.Release();

    // Each node needs its six skills here, or the edges would begin too early; nodes without any
    // get zeros.
    for (size_t i = 0; i < nodes; ++i) out.Write(i < path.skills.size() ? path.skills[i] : std::array<float, 6>{});
    for (const PathPlan::Edge& edge : path.edges) {
        // Edges number nodes from 1, and a number without a node throws std::out_of_range. A
        // negative length marks an edge that can be walked both ways.
        const float length = Vec_Distance(path.nodes.at(edge.from - 1), path.nodes.at(edge.to - 1));
        out.Write(std::array{float(edge.from), float(edge.to), edge.two_way ? -length : length, 0.0f, edge.weight,
                             edge.skill});
    }
    return out.Release();
}

}  // namespace

Bytes WriteIndexedLump(const std::vector<Bytes>& items) {
    ByteWriter out;
    out.U32(static_cast<uint32_t>(items.size()));
    // Offsets count from the start of the lump, and the first item follows the count and the
    // table: two items of 10 and 20 bytes lie at 12 and 22. An empty list is just the count 0.
    size_t offset = 4 * (items.size() + 1);
    for (const Bytes& item : items) out.U32(static_cast<uint32_t>(std::exchange(offset, offset + item.size())));
    for (const Bytes& item : items) out.Append(item);
    return out.Release();
}

Bytes WriteObjects(const LevelPlan& plan) {
    std::vector<Bytes> objects = {WriteSettings(plan)};
    for (const EntityPlan& entity : plan.entities) objects.push_back(WriteEntity(entity));
    for (const auto& [position, angles] : plan.cameras) objects.push_back(WriteCamera(position, angles));
    for (const LightPlan& light : plan.lights) objects.push_back(WriteLight(light));
    for (const LevelPlan::Sound& sound : plan.sounds) objects.push_back(WriteSound(sound));
    for (const PathPlan& path : plan.paths) objects.push_back(WritePath(path));
    return WriteIndexedLump(objects);
}

Bytes WriteEntityLightmaps(const LevelPlan& plan) {
    ByteWriter out;
    uint32_t count = 0;
    out.U32(count);
    for (uint32_t i = 0; i < plan.entities.size(); ++i) {
        const std::optional<SkinImage>& image = plan.entities[i].lightmap;
        if (!image) continue;
        // The number of the entity's object in the lump from WriteObjects; it counts the entities
        // without a lightmap too.
        out.U32(kFirstEntityObject + i);
        out.I32(image->height);
        out.I32(image->width);
        for (uint32_t texel : image->texels) out.Append(&texel, kLightmapTexelSize);
        // The count at the front was written as 0 and is brought up to date with each image.
        out.Patch(0, ++count);
    }
    return count == 0 ? Bytes() : out.Release();
}

}  // namespace tesmar
