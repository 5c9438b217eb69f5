// Writes HMP terrains.
#include "support/terrain_builder.h"

#include "formats/model/normal_table.h"

namespace tesmar {
namespace {

// Samples height functions on a grid and writes them as an HMP file. The constructor supplies a
// flat first frame, which SetHeights replaces, while AddFrame and AddSkin append in file order.
// Build goes over all frames twice: first for the box that encloses them, then to write each
// height as a 16-bit count of steps above the lowest point. The frames share one floor and one
// step, because the header has room for only one of each. kSpan is the largest count that such a
// height can hold.
constexpr float kSpan = 65535;

void WriteSkin(ByteWriter& out, const ImportedSkin& skin) {
    out.U32(SkinType(skin));
    // A skin without a width is a plain run of bytes: its length stands in for the width, with a
    // height of 1.
    out.U32(skin.width ? skin.width : skin.data.size());
    out.U32(skin.width ? skin.height : 1);
    out.Append(skin.data);
    // This closing zero comes on top of the length written above.
    if (skin.kind == SkinKind::kExternal) out.U8(0);
    if (skin.colors) out.Write(*skin.colors);
    if (skin.effect) {
        out.U32(skin.effect->size());
        out.Append(AsBytes(*skin.effect));
    }
}

}  // namespace

TerrainBuilder::TerrainBuilder(int columns, int rows, float cell_size)
    : columns_(columns), rows_(rows), cell_size_(cell_size), frames_{{"ground", [](float, float) { return 0.0f; }}} {}

TerrainBuilder& TerrainBuilder::SetHeights(Heights heights) {
    frames_[0].heights = std::move(heights);
    return *this;
}

TerrainBuilder& TerrainBuilder::AddFrame(std::string name, Heights heights) {
    frames_.push_back({std::move(name), std::move(heights)});
    return *this;
}

TerrainBuilder& TerrainBuilder::AddSkin(ImportedSkin skin) {
    skins_.push_back(std::move(skin));
    return *this;
}

Vec3 TerrainBuilder::Place(int vertex) const {
    // Vertices run row by row from the largest y down, centred on the origin. With 3 by 3 vertices
    // 10 apart, vertex 0 lies at (-10, 10) and vertex 4 at (0, 0). `vertex / columns_` must stay
    // an integer division, as it is the row.
    return Vec3{vertex % columns_ - (columns_ - 1) / 2.0f, (rows_ - 1) / 2.0f - vertex / columns_, 0} * cell_size_;
}

void TerrainBuilder::WriteFrame(ByteWriter& out, const Frame& frame, float floor, float step,
                                bool table_normals) const {
    out.U32(2);
    out.Zeros(16);
    out.FixedText(frame.name, 16);
    const Heights& height = frame.heights;
    for (int vertex = 0; vertex < columns_ * rows_; ++vertex) {
        const auto [x, y, z] = Place(vertex);
        // Build takes `floor` and `step` from the same sample places, so the count stays within 0
        // to 65535.
        out.U16(std::lround((height(x, y) - floor) / step));
        // The files store the normal with x and y negated: it leans uphill.
        const Vec3 normal = Vec_NormalizeUnit({height(x + cell_size_, y) - height(x - cell_size_, y),
                                               height(x, y + cell_size_) - height(x, y - cell_size_), 2 * cell_size_});
        // Either one index into the normal table and a padding byte, or x and y scaled to -127 to
        // 127. A slope that rises by 1 per unit along x stores 90 and 0.
        out.U8(table_normals ? Normal_Nearest(normal) : std::lround(normal.x * 127));
        out.U8(table_normals ? 0 : std::lround(normal.y * 127));
    }
}

Bytes TerrainBuilder::Build(std::string_view magic) const {
    Box box = kEmptyBox;
    for (const Frame& frame : frames_) {
        for (int vertex = 0; vertex < columns_ * rows_; ++vertex) {
            const Vec3 place = Place(vertex);
            Box_AddPoint(box, {place.x, place.y, frame.heights(place.x, place.y)});
        }
    }
    // A step of 1/256 covers a height range of just under 256. A terrain 300 high needs one
    // doubling, to 1/128; a flat one keeps the first step.
    float step = 1.0f / 256;
    while (step * kSpan < box.max.z - box.min.z) step *= 2;

    ByteWriter out;
    out.FixedText(magic, 4);
    out.U32(2);
    out.Write(Vec3{0, 0, step});
    out.Write(box.min);
    // The rows are not entered: a reader gets them from the vertex count below, divided by the
    // columns.
    for (float value : {0.0f, cell_size_, cell_size_, float(columns_)}) out.F32(value);
    // Six of the nine words are given; the language sets the other three to zero.
    out.Write(std::array<uint32_t, 9>{uint32_t(skins_.size()), 0, 0, uint32_t(columns_ * rows_), 0,
                                      uint32_t(frames_.size())});
    for (const ImportedSkin& skin : skins_) WriteSkin(out, skin);
    // Only the exact magic "HMP5" gets table normals.
    for (const Frame& frame : frames_) WriteFrame(out, frame, box.min.z, step, magic == "HMP5");
    return out.Release();
}

}  // namespace tesmar
