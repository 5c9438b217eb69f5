// Reads HMP terrains: header, skins, height frames.
#include "formats/model/hmp.h"

#include "formats/model/normal_table.h"
#include "formats/model/skin_reader.h"

namespace tesmar {
namespace {

// Turns stored grids of heights into a triangle mesh. ReadHmp takes the header, works out the grid
// and its cells, then reads skins and frames in file order, as the frames are found only by
// reading past the skins. ImportHmp accepts fewer layouts, calls ReadHmp and lays each frame out
// around the centre of the grid; the first frame supplies the model's own vertices. A failed read
// ends the loops and yields nothing.
constexpr float kGridSpan = 65535;  ///< The header's x and y scales map this onto the length of a side.
constexpr float kNormalUnit = 127;
constexpr uint32_t kHeightFrameType = 2;
constexpr uint32_t kFirstHmp5Version = 2;

struct Header {
    char magic[3];
    char layout;
    uint32_t version;
    Vec3 scale, translation;
    float radius;
    float column_distance, row_distance;  ///< Stand in for a scale of 0.
    float columns;
    uint32_t skin_count;
    uint32_t skin_size[2];
    uint32_t vertex_count;
    uint32_t triangle_count;
    uint32_t frame_count;
    uint32_t reserved[3];
};

struct FrameHeader {
    uint32_t type;
    uint8_t packed_box[16];
    char name[16];
};
// Both headers are read whole from the file, so a size that differs from the stored one would
// shift all that follows.
static_assert(sizeof(Header) == 84 && sizeof(FrameHeader) == 36 && sizeof(HmpEntry) == 4);

/// Files of both kinds exist. The first characters of a text, taken as a length, are far beyond any file.
std::string ReadEffect(ByteReader& reader) {
    const bool has_length =
        reader.Remaining() >= sizeof(uint32_t) && reader.Peek<uint32_t>() <= reader.Remaining() - sizeof(uint32_t);
    return std::string(has_length ? reader.FixedText(reader.U32()) : reader.Text());
}

// Width and height are stored for every kind, even where the picture is only a name. A reference
// leaves the skin at its defaults, with empty data. Colours and then the effect follow the
// picture.
ImportedSkin ReadSkin(ByteReader& reader) {
    const uint32_t type = reader.U32();
    const uint32_t width = reader.U32();
    const uint32_t height = reader.U32();

    ImportedSkin skin;
    if (Skin_Kind(type) == SkinKind::kExternal) {
        const ByteSpan name = AsBytes(reader.Text());
        skin.kind = SkinKind::kExternal;
        skin.data.assign(name.begin(), name.end());
    } else if (Skin_Kind(type) != SkinKind::kReference) {
        skin = ReadSkinPicture(reader, type, width, height);
    }
    if (type & kSkinHasColors) skin.colors = reader.Read<SkinColors>();
    if (type & kSkinHasEffect) skin.effect = ReadEffect(reader);
    return skin;
}

HmpFrame ReadFrame(ByteReader& reader, uint32_t vertex_count) {
    const auto header = reader.Read<FrameHeader>();
    if (header.type != kHeightFrameType) reader.Fail();
    return {std::string(ByteReader(header.name, sizeof header.name).FixedText(sizeof header.name - 1)),
            reader.Array<HmpEntry>(vertex_count)};
}

std::vector<MovedVertex> CentredVertices(const HmpTerrain& terrain, const HmpFrame& frame) {
    std::vector<MovedVertex> vertices;
    for (uint32_t i = 0; i < terrain.columns * terrain.rows; ++i) {
        // Three columns give x steps of -1, 0 and 1; four give -1.5 to 1.5. Row 0 gets the highest
        // y. Of the stored origin only z is kept.
        const Vec3 steps = {i % terrain.columns - (terrain.columns - 1) / 2.0f,
                            (terrain.rows - 1) / 2.0f - i / terrain.columns, float(frame.entries[i].height)};
        vertices.push_back({i, Vec_MulComponents(steps, terrain.cell) + Vec3{0, 0, terrain.origin.z},
                            Hmp_EntryNormal(terrain, frame.entries[i])});
    }
    return vertices;
}

}  // namespace

std::optional<HmpTerrain> ReadHmp(ByteSpan file) {
    ByteReader reader(file);
    const auto header = reader.Read<Header>();
    if (!AsText(file).starts_with("HMP") || header.layout < '5' || header.frame_count == 0) return std::nullopt;
    // The negated test refuses NaN too. At most half of vertex_count leaves at least 2 rows, so
    // the divisions by columns - 1 and rows - 1 never meet zero.
    if (!(header.columns >= 2 && header.columns <= header.vertex_count / 2)) return std::nullopt;

    HmpTerrain terrain;
    terrain.table_normals = header.layout == '5';
    terrain.columns = static_cast<uint32_t>(header.columns);
    // Rounds down: 7 vertices in 3 columns make 2 rows. ReadFrame still takes all 7 entries, so
    // the next frame is found.
    terrain.rows = header.vertex_count / terrain.columns;
    // With 256 columns, a scale of 1 puts 65535 / 255 = 257 between columns.
    terrain.cell.x = header.scale.x != 0 ? header.scale.x * kGridSpan / (terrain.columns - 1) : header.column_distance;
    terrain.cell.y = header.scale.y != 0 ? header.scale.y * kGridSpan / (terrain.rows - 1) : header.row_distance;
    terrain.cell.z = header.scale.z != 0 ? header.scale.z : 1;
    terrain.origin = header.translation;

    for (uint32_t i = 0; i < header.skin_count && reader.Ok(); ++i) terrain.skins.push_back(ReadSkin(reader));
    for (uint32_t i = 0; i < header.frame_count && reader.Ok(); ++i) {
        terrain.frames.push_back(ReadFrame(reader, header.vertex_count));
    }
    if (!reader.Ok()) return std::nullopt;
    return terrain;
}

Vec3 Hmp_EntryNormal(const HmpTerrain& terrain, HmpEntry entry) {
    if (terrain.table_normals) return Normal_FromIndex(entry.normal[0]).value_or(Vec3{0, 0, 1});
    const float x = static_cast<int8_t>(entry.normal[0]) / kNormalUnit;
    const float y = static_cast<int8_t>(entry.normal[1]) / kNormalUnit;
    // z completes a unit normal that points up. Bytes 127 and 127 give 1 - 2 = -1, which becomes 0
    // before the root.
    return {x, y, std::sqrt(std::max(0.0f, 1 - (x * x + y * y)))};
}

std::optional<ImportedModel> ImportHmp(ByteSpan file) {
    const auto header = ByteReader(file).Peek<Header>();
    if (header.layout != '7' && (header.layout != '5' || header.version < kFirstHmp5Version)) return std::nullopt;
    std::optional<HmpTerrain> terrain = ReadHmp(file);
    if (!terrain) return std::nullopt;

    const uint32_t columns = terrain->columns;
    const uint32_t rows = terrain->rows;
    ImportedModel model;
    model.skins = std::move(terrain->skins);
    model.source_vertex_count = columns * rows;
    for (const HmpFrame& frame : terrain->frames)
        model.frames.push_back({frame.name, CentredVertices(*terrain, frame), {}});

    // Frame 0 gives its vertices away but stays in the list, empty, which means that nothing moves
    // from the model's own position.
    for (const MovedVertex& vertex : std::exchange(model.frames[0].vertices, {})) {
        const uint32_t i = vertex.index;
        const TexCoord coord = {float(i % columns) / (columns - 1), float(i / columns) / (rows - 1)};
        model.vertices.push_back({.position = vertex.position, .normal = vertex.normal, .tex_coords = {coord, {}}});
        // No cell starts in the last column or row. With 3 columns, vertex 0 makes the triangles
        // 0, 1, 3 and 1, 4, 3, both clockwise seen from above.
        if (i % columns == columns - 1 || i / columns == rows - 1) continue;
        model.triangles.push_back({{i, i + 1, i + columns}, 0});
        model.triangles.push_back({{i + 1, i + columns + 1, i + columns}, 0});
    }
    return model;
}

}  // namespace tesmar
