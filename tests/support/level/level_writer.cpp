// Writes the geometry, the textures and the directory of a level file, field by field.
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "support/level/level_compiler.h"

namespace tesmar {
namespace {

// Serializes a plan and its compiled geometry into the bytes of a level file. WriteLevel makes a
// LevelWriter for a single call; its Write fills one growing buffer per lump, then puts a
// directory of offsets and sizes in front of them. Geometry goes out either as meshes or as faces,
// followed by the tree if there are nodes. Planes, surfaces, and the vertices and edges of faces
// are pooled through Intern, so that equal records share a number. Version 2 selects narrow
// records with 16-bit indexes.
constexpr float kPageSize = kSmallestLightmapPage;

// Averages each 2 by 2 block of texels, channel by channel. An odd last row or column is dropped,
// so a side of 1 becomes 0 and the image empty.
SkinImage HalfSize(const SkinImage& image) {
    SkinImage half{image.width / 2, image.height / 2, {}};
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            uint32_t average = 0;
            // Channels are summed apart so that none carries into its neighbour. The division
            // rounds down: 255, 255, 0 and 0 give 510 / 4 = 127.
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 0;
                for (int i = 0; i < 4; ++i)
                    sum += image.texels[(2 * y + i / 2) * image.width + 2 * x + i % 2] >> shift & 0xFF;
                average |= sum / 4 << shift;
            }
            half.texels.push_back(average);
        }
    }
    return half;
}

/// With three mip levels; in 16 bits, or in 32 if it has alpha.
Bytes WriteTexture(const LevelPlan::Texture& texture) {
    constexpr uint32_t kMipmapped565 = 10, kMipmapped8888 = 13;
    SkinImage image = texture.image;
    // One texel that is not fully opaque is enough to store the whole texture in 32 bits.
    const bool alpha =
        std::any_of(image.texels.begin(), image.texels.end(), [](uint32_t texel) { return texel >> 24 != 0xFF; });
    ByteWriter out;
    out.FixedText(texture.name, 16);
    out.I32(image.width);
    out.I32(image.height);
    out.U32(alpha ? kMipmapped8888 : kMipmapped565);
    out.Zeros(12);
    // Level 0 is the full image and each later one is half the size before it. A width of 48 is
    // written as 48, 24, 12 and 6.
    for (int level = 0; level < 4; ++level, image = HalfSize(image)) {
        for (uint32_t texel : image.texels) {
            // The 16-bit form keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF4080FF
            // becomes 0x441F.
            alpha ? out.U32(texel) : out.U16((texel >> 8 & 0xF800) | (texel >> 5 & 0x07E0) | (texel >> 3 & 0x001F));
        }
    }
    return out.Release();
}

// Run-length coding of zero bytes only: a zero is followed by the length of its run, other bytes
// stand as they are. The row 5, 0, 0, 0 becomes 5, 0, 3. A run's length must fit a byte, so 300
// zeros become 0, 255, 0, 45.
Bytes CompressRow(const Bytes& row) {
    Bytes out;
    for (size_t i = 0; i < row.size();) {
        out.push_back(row[i]);
        uint8_t count = 1;
        while (row[i] == 0 && i + count < row.size() && row[i + count] == 0 && count < 255) ++count;
        if (row[i] == 0) out.push_back(count);
        i += count;
    }
    return out;
}

// Holds the lumps while they grow side by side. Numbers and offsets are read from the current size
// of a lump, so a record's position must be taken before its data is appended.
class LevelWriter {
public:
    LevelWriter(const LevelPlan& plan, const CompiledLevel& level)
        : plan_(plan), level_(level), narrow_(plan.version == 2) {}

    // Lumps only grow, so this is to be called once per writer.
    Bytes Write() {
        std::vector<Bytes> textures;
        for (const LevelPlan::Texture& texture : plan_.textures) textures.push_back(WriteTexture(texture));
        Lump(LevelLump::kTextures).Append(WriteIndexedLump(textures));
        Lump(LevelLump::kObjects).Append(WriteObjects(plan_));
        Lump(LevelLump::kLightmaps).Append(level_.lightmap_pages);
        Lump(LevelLump::kEntityLightmaps).Append(WriteEntityLightmaps(plan_));
        plan_.meshes ? WriteMeshes() : WriteFaces();
        if (!level_.nodes.empty()) WriteTree();

        ByteWriter file;
        file.Append(AsBytes("WMB" + std::to_string(plan_.version)));
        // Offsets count from the start of the file: 4 bytes of signature, then 8 bytes of
        // directory for each lump. The exchange yields the offset of this lump and moves on to the
        // next, so the data below must follow in the same order without gaps.
        size_t offset = 4 + 8 * lumps_.size();
        for (const ByteWriter& lump : lumps_) {
            file.U32(static_cast<uint32_t>(std::exchange(offset, offset + lump.Size())));
            file.U32(static_cast<uint32_t>(lump.Size()));
        }
        for (const ByteWriter& lump : lumps_) file.Append(lump.Data());
        return file.Release();
    }

private:
    ByteWriter& Lump(LevelLump lump) { return lumps_[static_cast<size_t>(lump)]; }

    /// The number of a record, which is added to its lump unless the same bytes are there already.
    uint32_t Intern(LevelLump lump, const ByteWriter& record) {
        // The number comes from the size of the lump, which holds only while all records of that
        // lump are equally long.
        const auto next = static_cast<uint32_t>(Lump(lump).Size() / record.Size());
        const auto [entry, added] = numbers_.try_emplace({lump, record.Data()}, next);
        if (added) Lump(lump).Append(record.Data());
        return entry->second;
    }

    // The type after the plane is 0, 1 or 2 for a normal along positive x, y or z, and
    // kPlaneOblique for any other, including a negative axis. Records are compared as bytes, where
    // -0 and 0 would count as two planes.
    uint32_t PlaneNumber(Vec3 normal, float distance) {
        ByteWriter out;
        out.Write(Plane{normal + Vec3{}, distance + 0});  // The sums turn -0 into 0.
        out.U32(normal.x == 1 ? 0 : normal.y == 1 ? 1 : normal.z == 1 ? 2 : kPlaneOblique);
        return Intern(LevelLump::kPlanes, out);
    }

    uint32_t PlaneNumber(const CompiledNode& node) {
        Vec3 normal{};
        normal[node.axis] = 1;
        return PlaneNumber(normal, node.distance);
    }

    uint32_t SurfaceNumber(const CompiledPolygon& polygon) {
        const Surface& surface = polygon.surface;
        ByteWriter out;
        out.Write(polygon.axes);
        out.I32(surface.texture);
        out.U32(surface.flags);
        out.Write(std::array<uint8_t, 4>{0, 0, surface.ambient, surface.fog});
        out.FixedText(surface.material, 20);
        return Intern(LevelLump::kSurfaces, out);
    }

    // Texture coordinates are divided by the image size, so 1 is one repeat of the texture.
    void WriteMeshVertex(ByteWriter& out, const CompiledPolygon& polygon, Vec3 corner) const {
        const SkinImage& image = plan_.textures.at(polygon.surface.texture).image;
        out.Write(corner);
        out.F32(polygon.axes[0].At(corner) / static_cast<float>(image.width));
        out.F32(polygon.axes[1].At(corner) / static_cast<float>(image.height));
        for (int axis = 0; axis < 2; ++axis) {
            const auto& map = polygon.lightmap;
            // From a texture coordinate to a texel of the page: with position 10, minimum 16 and
            // step 16, coordinate 32 is texel 11. The half added below aims at the texel's centre,
            // here 11.5. Without a lightmap it is the centre of texel 0.
            const float texel =
                map ? map->position[axis] + (polygon.axes[axis].At(corner) - map->minimum[axis]) / map->step : 0;
            out.F32((texel + 0.5f) / kPageSize);
        }
    }

    /// Polygons that differ only in their texture's axes share a subset, since vertices carry their own coordinates.
    Bytes SubsetRecord(CompiledPolygon polygon) {
        // The polygon is a copy, so clearing its axes leaves the level alone. It must come before
        // SurfaceNumber, whose record includes the axes and would otherwise differ between such
        // polygons.
        polygon.axes[0] = polygon.axes[1] = {};
        ByteWriter out;
        out.U16(polygon.surface.texture);
        out.U16(polygon.lightmap ? polygon.lightmap->page : 0);
        out.U32(SurfaceNumber(polygon));
        out.F32(polygon.surface.ambient);
        out.F32(polygon.surface.fog);
        // A level without lightmaps marks its surfaces flat, except the turbulent ones.
        out.U32(polygon.surface.flags |
                (plan_.lightmaps || (polygon.surface.flags & SurfaceFlag::kTurbulent) ? 0 : SurfaceFlag::kFlat));
        return out.Release();
    }

    void WriteMesh(std::span<const CompiledPolygon> polygons) {
        ByteWriter vertices, triangles;
        std::vector<Bytes> subsets;
        uint32_t vertex_count = 0, triangle_count = 0;
        for (const CompiledPolygon& polygon : polygons) {
            const Bytes record = SubsetRecord(polygon);
            const auto subset =
                static_cast<uint32_t>(std::find(subsets.begin(), subsets.end(), record) - subsets.begin());
            if (subset == subsets.size()) subsets.push_back(record);
            // A polygon is cut into a fan about its first corner: a quad whose vertices start at 4
            // gives 4, 5, 6 and 4, 6, 7. This fills the polygon only if it is convex.
            for (uint32_t i = 2; i < polygon.corners.size(); ++i, ++triangle_count) {
                for (uint32_t word : {vertex_count, vertex_count + i - 1, vertex_count + i, subset, 0u, 0u})
                    triangles.U16(word);
            }
            for (Vec3 corner : polygon.corners) WriteMeshVertex(vertices, polygon, corner);
            vertex_count += polygon.corners.size();
        }
        // Triangles hold vertex numbers in 16 bits, and larger ones would wrap. The check comes
        // before anything of this mesh reaches the lump.
        if (vertex_count > UINT16_MAX) throw std::length_error("a mesh has too many vertices");

        ByteWriter& out = Lump(LevelLump::kMeshes);
        out.Zeros(7 * 4);
        out.Write(std::array{vertex_count, triangle_count, static_cast<uint32_t>(subsets.size())});
        out.Append(vertices.Data());
        out.Append(triangles.Data());
        for (const Bytes& subset : subsets) out.Append(subset);
    }

    void WriteMeshes() {
        if (level_.mesh_count > 0) Lump(LevelLump::kMeshes).I32(level_.mesh_count);
        // Each run of polygons with the same mesh number becomes one mesh. Polygons of a mesh must
        // therefore lie together, or there would be more meshes than the count written above.
        for (auto first = level_.polygons.begin(); first != level_.polygons.end();) {
            const auto end = std::find_if(first, level_.polygons.end(),
                                          [&](const auto& other) { return other.mesh != first->mesh; });
            WriteMesh({&*first, static_cast<size_t>(end - first)});
            first = end;
        }
    }

    void WriteIndex(ByteWriter& out, uint32_t index) const { narrow_ ? out.U16(index) : out.U32(index); }

    /// An edge is stored once, from its lower vertex; a face that walks it the other way names it negated.
    int32_t EdgeNumber(Vec3 from, Vec3 to) {
        const auto vertex_number = [&](Vec3 vertex) {
            ByteWriter out;
            out.Write(vertex);
            return Intern(LevelLump::kVertices, out);
        };
        const uint32_t start = vertex_number(from), end = vertex_number(to);
        ByteWriter out;
        WriteIndex(out, std::min(start, end));
        WriteIndex(out, std::max(start, end));
        const auto number = static_cast<int32_t>(Intern(LevelLump::kEdges, out));
        return start < end ? number : -number;
    }

    void WriteFaces() {
        // The filler is exactly one edge record long, so Intern gives the first real edge number
        // 1.
        if (!level_.polygons.empty()) Lump(LevelLump::kEdges).Zeros(narrow_ ? 4 : 8);  // Edge 0 could not be negated.
        for (const CompiledPolygon& polygon : level_.polygons) {
            // A face looking down a negative axis is stored on the plane of the positive axis with
            // the reversed flag. A ceiling at z = 64 with normal (0, 0, -1) uses plane (0, 0, 1)
            // at 64, the same one as a node that splits there.
            const bool reversed = std::min({polygon.Normal().x, polygon.Normal().y, polygon.Normal().z}) == -1;
            const Vec3 normal = reversed ? -polygon.Normal() : polygon.Normal();
            const uint32_t plane = PlaneNumber(normal, Vec_Dot(normal, polygon.corners[0]));
            ByteWriter& out = Lump(LevelLump::kFaces);
            out.U16(narrow_ ? plane : 0);
            out.U16(reversed);
            // The index of this face's first entry, so it has to be read before the loop below
            // adds the edges.
            out.U32(static_cast<uint32_t>(Lump(LevelLump::kFaceEdges).Size() / 4));
            out.U16(polygon.corners.size());
            out.U16(SurfaceNumber(polygon));
            const auto map = polygon.lightmap.value_or(CompiledPolygon::Lightmap{});
            for (int byte : {4, map.page, map.position[0], map.position[1]}) out.U8(byte);
            // The lightmap offset is -1 for a face that has none; its page and position above are
            // then zero.
            out.I32(polygon.lightmap ? 0 : -1);
            if (!narrow_) out.U32(plane);
            for (size_t i = 0; i < polygon.corners.size(); ++i) {
                Lump(LevelLump::kFaceEdges)
                    .I32(EdgeNumber(polygon.corners[i], polygon.corners[(i + 1) % polygon.corners.size()]));
            }
        }
    }

    // Rounds outward, so that the whole-numbered box still holds the real one: -0.5 to 63.2
    // becomes -1 to 64. The bounds must fit 16 bits.
    static void WriteBounds(ByteWriter& out, const Box& box) {
        for (int axis = 0; axis < 3; ++axis) out.I16(static_cast<int16_t>(std::floor(box.min[axis])));
        for (int axis = 0; axis < 3; ++axis) out.I16(static_cast<int16_t>(std::ceil(box.max[axis])));
    }

    /// A wide record leaves the place of a narrow pair of numbers empty, and has the pair at its end.
    void WriteNarrowPair(ByteWriter& out, int32_t first, int32_t second) const {
        for (int32_t number : {first, second}) out.I16(narrow_ ? number : 0);
    }

    // One bit per leaf, set if the leaf is in the same zone or a sight line leads from this zone
    // to its zone. Lines are looked up in that direction only.
    Bytes VisibilityRow(const CompiledLeaf& from) const {
        const auto& lines = plan_.sight_lines;
        // Leaf 0 has no bit, so leaf i has bit i - 1: of 10 leaves, leaf 9 is bit 0 of the second
        // byte.
        Bytes row((level_.leaves.size() - 1 + 7) / 8);
        for (size_t i = 1; i < level_.leaves.size(); ++i) {
            const int zone = level_.leaves[i].zone;
            if (zone == from.zone || std::count(lines.begin(), lines.end(), std::pair(from.zone, zone))) {
                row[(i - 1) / 8] |= 1 << (i - 1) % 8;
            }
        }
        return CompressRow(row);
    }

    void WriteLeaf(const CompiledLeaf& leaf) {
        // A set, because several polygons of one mesh may touch the leaf and the mesh is to be
        // listed once. Solid leaves list nothing.
        std::set<uint32_t> items;
        for (uint32_t i = 0; i < level_.polygons.size() && leaf.contents != kContentsSolid; ++i) {
            // The box is shifted to the polygon's front, so a polygon on the border of two leaves
            // belongs to the one it faces.
            if (Intersect(FrontBox(level_.polygons[i]), leaf.bounds))
                items.insert(plan_.meshes ? level_.polygons[i].mesh : i);
        }
        const auto first = static_cast<int32_t>(Lump(LevelLump::kLeafItems).Size() / (narrow_ ? 2 : 4));
        const auto count = static_cast<int32_t>(items.size());
        for (uint32_t item : items) WriteIndex(Lump(LevelLump::kLeafItems), item);

        ByteWriter& out = Lump(LevelLump::kLeaves);
        out.I32(leaf.contents);
        // The row starts where the visibility lump ends now, so the offset is written before the
        // row is appended. Solid leaves have -1 and no row.
        out.I32(leaf.contents == kContentsSolid ? -1 : static_cast<int32_t>(Lump(LevelLump::kVisibility).Size()));
        if (leaf.contents != kContentsSolid) Lump(LevelLump::kVisibility).Append(VisibilityRow(leaf));
        WriteBounds(out, leaf.bounds);
        WriteNarrowPair(out, first, count);
        out.Zeros(4);
        if (!narrow_) out.Write(std::array{first, count});
    }

    // One record of 160 bytes, zero except for what is patched in. hull_roots has two entries, so
    // the plan may have at most two hull boxes.
    void WriteModel() {
        ByteWriter& out = Lump(LevelLump::kModels);
        out.Zeros(160);
        for (size_t i = 0; i < plan_.hull_boxes.size(); ++i) {
            out.Patch(40 + 4 * i, level_.hull_roots[i]);
            for (int axis = 0; axis < 3; ++axis) {
                // The box is stored mirrored through the origin: heights from -24 to 32 are
                // written as -32 and 24. Fractions are cut off.
                out.Patch(64 + 12 * i + 4 * axis, static_cast<int32_t>(-plan_.hull_boxes[i].max[axis]));
                out.Patch(112 + 12 * i + 4 * axis, static_cast<int32_t>(-plan_.hull_boxes[i].min[axis]));
            }
        }
        // Leaf 0 is not counted, as in the visibility rows.
        out.Patch(148, static_cast<uint32_t>(level_.leaves.size() - 1));
    }

    // Leaves and nodes keep the order of their lists, since children refer to them by number.
    void WriteTree() {
        for (const CompiledLeaf& leaf : level_.leaves) WriteLeaf(leaf);
        for (const CompiledNode& node : level_.nodes) {
            ByteWriter& out = Lump(LevelLump::kNodes);
            out.U32(PlaneNumber(node));
            WriteNarrowPair(out, node.children[0], node.children[1]);
            WriteBounds(out, node.bounds);
            out.Zeros(4);
            if (!narrow_) out.Write(std::array{node.children[0], node.children[1], 0, 0});
        }
        for (const CompiledNode& node : level_.clip_nodes) {
            ByteWriter& out = Lump(LevelLump::kClipNodes);
            out.U32(PlaneNumber(node));
            WriteNarrowPair(out, node.children[0], node.children[1]);
            if (!narrow_) out.Write(node.children);
        }
        WriteModel();
    }

    const LevelPlan& plan_;
    const CompiledLevel& level_;
    const bool narrow_;
    std::array<ByteWriter, kLevelLumps> lumps_;
    // The lump is part of the key, so equal bytes in two lumps keep separate numbers.
    std::map<std::pair<LevelLump, Bytes>, uint32_t> numbers_;
};

}  // namespace

Bytes WriteLevel(const LevelPlan& plan, const CompiledLevel& level) { return LevelWriter(plan, level).Write(); }

}  // namespace tesmar
