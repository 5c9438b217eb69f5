// Reads the object lump: a count, that many offsets from the start of the lump, and objects that begin with their type.
#include "formats/level/level_objects.h"

#include "base/text.h"
#include "formats/level/level_lumps.h"

namespace tesmar {
namespace {

// Settings objects of lower versions keep the default flags, kLevelKeepsOrigins alone.
constexpr int kFirstVersionWithFlags = 6;
constexpr int kFirstVersionWithLargePages = 7;
constexpr int kMaxPageShift = 5;
constexpr float kMaxScale = 256;

// A field without a terminator gives a text as long as the field itself, N characters.
template <size_t N>
bool IsTerminated(const char (&field)[N]) {
    return Str_Field(field).size() < N;
}

// A name, model file or material without a terminator fails the object. The action and the two
// strings are cut to fit instead: the action keeps at most 20 characters of its 34 bytes.
LevelEntityRecord ReadEntity(ByteReader& in) {
    auto entity = in.Read<LevelEntityRecord>();
    if (!IsTerminated(entity.name) || !IsTerminated(entity.model_file) || !IsTerminated(entity.material)) in.Fail();
    entity.action[kLevelActionLength] = '\0';
    entity.string1[sizeof entity.string1 - 1] = '\0';
    entity.string2[sizeof entity.string2 - 1] = '\0';
    std::fill(std::begin(entity.reserved), std::end(entity.reserved), 0);
    return entity;
}

/// The older form. Its file name has room for twelve characters; a longer one runs over the action.
LevelEntityRecord ReadShortEntity(ByteReader& in) {
    constexpr size_t kNameSize = 20, kFileSize = 13, kPadding = 3, kSkills = 8;
    LevelEntityRecord entity{};
    in.Skip(sizeof(LevelObjectType));
    entity.position = in.Read<Vec3>();
    entity.angles = in.Read<Euler>();
    entity.scale = in.Read<Vec3>();
    Str_Copy(entity.name, in.FixedText(kNameSize));
    // Covers the file name and the action together, 33 bytes, so that a long file name can be read
    // on into the action.
    ByteReader texts = in.Sub(kFileSize + kLevelActionLength);
    // Reads through a copy, which leaves `texts` at the start of the file name for the steps
    // below.
    Str_Copy(entity.model_file, ByteReader(texts).FixedText(texts.Size()));
    texts.Skip(kFileSize - 1);
    // This is byte 12, the last of the file name's own field. If it is not zero, the name has run
    // on into the action, and the action stays empty.
    if (texts.U8() == 0) Str_Copy(entity.action, texts.FixedText(kLevelActionLength));
    in.Skip(kPadding);
    // The older form has 8 of the 20 skills; the others keep the zeros of the initializer.
    in.ReadInto(entity.skills, kSkills * sizeof(float));
    entity.flags = in.U32();
    entity.ambient = in.F32();
    entity.albedo = kLevelEntityAlbedo;
    return entity;
}

// One bad axis resets all three. The test uses a copy of the file's scale, so the later axes are
// still judged by what the file held: (300, -1, 2) becomes (1, 1, 1) and is reported twice.
void ResetBadScale(LevelEntityRecord& entity, std::vector<std::string>& reports) {
    const Vec3 scale = entity.scale;
    for (int axis = 0; axis < 3; ++axis) {
        // Written as what is accepted, so that a NaN, which fails both comparisons, is reset too.
        // 0 and 256 both pass.
        if (scale[axis] >= 0 && scale[axis] <= kMaxScale) continue;
        entity.scale = {1, 1, 1};
        reports.emplace_back(entity.model_file);
    }
}

LevelFileSound ReadSound(ByteReader& in) {
    constexpr size_t kMaxFileName = 255;
    LevelFileSound sound;
    in.Skip(sizeof(LevelObjectType));
    sound.position = in.Read<Vec3>();
    sound.volume = in.F32();
    in.Skip(2 * sizeof(float));
    // The range is stored as an integer, though the volume before it is a float.
    sound.range = static_cast<float>(in.I32());
    in.Skip(sizeof(uint32_t));
    const std::string_view file = in.Text();
    if (file.size() > kMaxFileName) in.Fail();
    sound.file = file;
    return sound;
}

LevelSettings ReadSettings(ByteReader& in, int version) {
    constexpr size_t kSunOffset = 16, kPageShiftOffset = 33, kColorsOffset = 36;
    constexpr uint8_t kPageShiftMask = 31;
    LevelSettings settings;
    // Seek offsets here count from the start of the object, its type included.
    in.Seek(kSunOffset);
    settings.sun_pan = in.F32();
    settings.sun_tilt = in.F32();
    if (version >= kFirstVersionWithFlags) settings.flags = in.U8();
    if (version >= kFirstVersionWithLargePages) {
        in.Seek(kPageShiftOffset);
        // The upper three bits of the byte are ignored. A byte of 37 gives 5, the largest shift
        // allowed, and pages of 256 << 5 = 8192 texels; 6 fails the object.
        settings.page_shift = in.U8() & kPageShiftMask;
        if (settings.page_shift > kMaxPageShift) in.Fail();
    }
    // The colours were added over time; an older object that ends the lump has none.
    ByteReader colors = in.At(kColorsOffset);
    settings.sun_color = colors.U32();
    settings.ambient_color = colors.U32();
    colors.ReadInto(settings.fog_colors, sizeof settings.fog_colors);
    // `colors` is a reader of its own, so running out of bytes there does not fail `in`. Only a
    // level with fog needs the colours.
    if ((settings.flags & kLevelHasFog) && !colors.Ok()) in.Fail();
    return settings;
}

/// The older form of a path is a closed loop through its nodes.
void CloseLoop(LevelFilePath& path) {
    // Three nodes give the edges 1-2, 2-3 and 3-1; a single node gets an edge to itself of length
    // 0. Without nodes the loop does not run, so there is no division by zero.
    const auto count = static_cast<int32_t>(path.nodes.size());
    for (int32_t i = 0; i < count; ++i) {
        const int32_t next = (i + 1) % count;
        path.edges.push_back(
            {i + 1, next + 1, Vec_Distance(path.nodes[i].position, path.nodes[next].position), {0, 1, 0}});
    }
}

void ReadEdges(ByteReader& in, int64_t count, LevelFilePath& path) {
    // An edge takes six floats, 24 bytes. A count that the object cannot hold is refused before
    // any edge is stored.
    if (!in.Require(count, 6 * sizeof(float))) return;
    // Node numbers are stored as floats. One outside 1 to the node count fails the reader, which
    // makes LevelFile_ReadObjects drop the whole result. The nodes must therefore be in the path
    // before its edges are read.
    const auto read_node_number = [&] {
        const int32_t number = Int_Truncate(in.F32());
        if (number < 1 || static_cast<size_t>(number) > path.nodes.size()) in.Fail();
        return number;
    };
    for (int64_t i = 0; i < count; ++i) {
        // The elements of a braced list are evaluated from left to right, so the reads follow the
        // order in the file. Arguments of an ordinary function call would not guarantee that.
        path.edges.push_back({read_node_number(), read_node_number(), in.F32(), {in.F32(), in.F32(), in.F32()}});
    }
}

LevelFilePath ReadPath(ByteReader& in) {
    constexpr size_t kNameSize = 20, kSizeOffset = 40;
    LevelFilePath path;
    in.Skip(sizeof(LevelObjectType));
    path.name = in.FixedText(kNameSize);
    const int32_t graph_nodes = Int_Truncate(in.F32());
    in.Seek(kSizeOffset);
    const uint32_t size_word = in.U32();

    // In the older form the size word is itself the number of nodes.
    for (Vec3 position : in.Array<Vec3>(graph_nodes > 0 ? graph_nodes : size_word))
        path.nodes.push_back({position, {}});
    if (graph_nodes > 0) {
        // The skills of all nodes follow the positions of all nodes, hence a second pass.
        for (LevelFilePath::Node& node : path.nodes) in.ReadInto(node.skills, sizeof node.skills);
        // The size word counts three for each node and two for each edge: 4 nodes and a word of 22
        // leave (22 - 12) / 2 = 5 edges. The 64-bit arithmetic keeps 3 * graph_nodes from
        // overflowing.
        ReadEdges(in, (int64_t{size_word} - 3 * int64_t{graph_nodes}) / 2, path);
    } else {
        CloseLoop(path);
    }
    return path;
}

void AddEntity(ByteReader& in, LevelEntityRecord entity, uint32_t number, LevelObjects& objects) {
    if (!LevelFile_IsFinite(entity.position)) in.Fail();
    // Until here the field held the object's type.
    entity.object_number = number;
    // Settings affect only the entities that come after them in the lump.
    if (objects.settings && !(objects.settings->flags & kLevelKeepsOrigins)) entity.flags |= kLevelEntityStands;
    objects.entities.push_back(entity);
}

void ReadObject(ByteReader& in, uint32_t number, int version, LevelObjects& objects) {
    // Peek leaves the type unread: the records stored as they stand take it in as their first
    // field, and the other readers skip it or seek past it. A type without a case reaches the Fail
    // at the end.
    switch (in.Peek<LevelObjectType>()) {
        case LevelObjectType::kCamera: return objects.cameras.push_back(in.Read<LevelCamera>());
        case LevelObjectType::kLight: return objects.lights.push_back(in.Read<LevelLight>());
        case LevelObjectType::kSound: return objects.sounds.push_back(ReadSound(in));
        case LevelObjectType::kPath: return objects.paths.push_back(ReadPath(in));
        case LevelObjectType::kEntity: return AddEntity(in, ReadEntity(in), number, objects);
        case LevelObjectType::kShortEntity:
            AddEntity(in, ReadShortEntity(in), number, objects);
            return ResetBadScale(objects.entities.back(), objects.bad_scales);
        case LevelObjectType::kSettings: objects.settings = ReadSettings(in, version); return;
    }
    in.Fail();
}

}  // namespace

bool Name_IsDefined(std::string_view name) { return !name.empty() && !Str_EqualNoCase(name, "ndef"); }

std::optional<LevelObjects> LevelFile_ReadObjects(ByteReader lump, int version) {
    LevelObjects objects;
    if (lump.Ok() && lump.AtEnd()) return objects;
    // Offsets may repeat. Without a budget, a small file could name its one long path a million times.
    uint64_t budget = uint64_t{lump.Size()} * 2;
    // Counts objects of every type, so an entity's number is its place in the offset list and not
    // in `entities`.
    uint32_t number = 0;
    for (uint32_t offset : lump.Array<uint32_t>(lump.U32())) {
        ByteReader object = lump.At(offset);
        ReadObject(object, number++, version, objects);
        // Each object is charged for how far its reader got. In a lump of 1000 bytes the budget is
        // 2000, so a path of 900 bytes may be named twice; the third time only 200 are left and
        // the lump is refused.
        if (!object.Ok() || object.Position() > budget) return std::nullopt;
        budget -= object.Position();
    }
    if (!lump.Ok()) return std::nullopt;
    return objects;
}

}  // namespace tesmar
