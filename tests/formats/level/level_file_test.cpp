// The level file reader, on files from the level builder: as they are, and damaged.
#include "formats/level/level_file.h"

#include <gtest/gtest.h>

#include "support/level_builder.h"

namespace tesmar {
namespace {

/// A file with what was read from it, which points into its bytes.
struct ReadLevel : LevelFile {
    explicit ReadLevel(Bytes file) : bytes(std::move(file)) {
        // The read must use the member, since `file` has been moved from by now. A file that is
        // refused makes std::get throw, which fails the test. A copy of a ReadLevel would still
        // point into the bytes of the first one.
        static_cast<LevelFile&>(*this) = std::get<LevelFile>(LevelFile_Read(bytes));
    }
    Bytes bytes;
};

// Returns nullopt for a file that the reader accepts. The error is copied out, so the bytes may be
// a temporary.
std::optional<LevelFileError> ErrorOf(ByteSpan file) {
    const auto result = LevelFile_Read(file);
    if (const auto* error = std::get_if<LevelFileError>(&result)) return *error;
    return std::nullopt;
}

LevelBuilder TwoRooms(int version, bool meshes = false) {
    LevelBuilder level = LevelBuilder::TwoRooms();
    level.Plan().version = version;
    level.Plan().meshes = meshes;
    return level;
}

// Overwrites sizeof(T) bytes at an offset counted from the start of the lump, in a copy of the
// file. The type of `value` therefore decides how much changes, and the caller must keep the
// offset inside the file.
template <class T>
Bytes Patched(Bytes file, LevelLump lump, size_t offset, T value) {
    std::memcpy(file.data() + LumpOffset(file, lump) + offset, &value, sizeof value);
    return file;
}

// Walks the drawing tree from node 0. Child 0 lies in front of the plane and also takes points
// exactly on it; child 1 lies behind.
uint32_t LeafAt(const LevelFile& level, Vec3 point) {
    int32_t child = 0;
    while (!Bsp_IsLeaf(child)) {
        child = level.nodes[child].children[BspPlane_Distance(level.planes[level.nodes[child].plane], point) < 0];
    }
    return Bsp_LeafOf(child);
}

// Hull 0 has no clip nodes of its own in the file: they are derived from the drawing tree and its
// leaves. The other hulls share one array and differ in their first node. A negative child is not
// an index but the contents, which ends the walk.
int32_t HullContents(const LevelFile& level, int hull, Vec3 point) {
    const std::vector<ClipNode> nodes = hull == 0 ? Bsp_PointHull(level.nodes, level.leaves) : level.clip_nodes;
    int32_t node = level.hulls[hull].first_node;
    while (node >= 0) node = nodes[node].children[BspPlane_Distance(level.planes[nodes[node].plane], point) < 0];
    return node;
}

bool Sees(const LevelFile& level, Vec3 eye, Vec3 target) {
    Bytes row(Pvs_RowSize(level.visible_leaves));
    EXPECT_TRUE(Pvs_Expand(level.visibility.subspan(level.leaves[LeafAt(level, eye)].pvs_offset), row));
    // Leaf 0 has no bit in a row, so leaf 10 is bit 9: byte 1, bit 1. The target must not lie in
    // leaf 0, or the subtraction would wrap.
    const uint32_t bit = LeafAt(level, target) - 1;
    return row[bit / 8] >> bit % 8 & 1;
}

TEST(LevelFile, NeedsItsMagicAKnownVersionAndAWholeDirectory) {
    // Pads the magic with zeros, which makes a directory of empty lumps. The magic and 160 bytes
    // of directory need 164 bytes, so 163 are one too few.
    const auto header = [](std::string text, size_t size) {
        text.resize(size);
        return Bytes(text.begin(), text.end());
    };
    EXPECT_EQ(ErrorOf(header("WMB7", 164)), std::nullopt);
    EXPECT_EQ(ErrorOf(header("WMB8", 164)), LevelFileError::kVersion);
    EXPECT_EQ(ErrorOf(header("WMB1", 164)), LevelFileError::kVersion);
    EXPECT_EQ(ErrorOf(header("MDL7", 164)), LevelFileError::kVersion);
    EXPECT_EQ(ErrorOf(header("WMB7", 163)), LevelFileError::kFormat);
}

TEST(LevelFile, ReadsThePaletteAndFogOfAnInformationLumpOfTheRightSize) {
    // Writes one lump right behind the directory, whose first entry is the offset and size patched
    // in at byte 4. The palette begins 16 bytes into the lump, so 784 bytes just hold its 768.
    const auto with_info = [](uint32_t version, uint32_t size) {
        ByteWriter out;
        out.Append(AsBytes("WMB7"));
        out.Zeros(160 + size);
        out.Patch(4, std::array<uint32_t, 2>{164, size});
        out.Patch(164 + 8, version);
        out.Patch<uint8_t>(164 + 16 + 767, 99);
        // Colour 3 lies 12 bytes into the fog colours, which thus start at 181008, exactly where
        // the lump of version 6 ends.
        if (version == 7) out.Patch<uint32_t>(164 + 181020, 0x123456);
        return out.Release();
    };
    EXPECT_EQ(ReadLevel(with_info(0, 784)).palette[767], 99);
    EXPECT_FALSE(ReadLevel(with_info(6, 181008)).fog_colors);
    EXPECT_EQ(ReadLevel(with_info(7, 181520)).fog_colors.value()[3], 0x123456u);
    EXPECT_EQ(ErrorOf(with_info(5, 82704)), LevelFileError::kFormat);
}

TEST(LevelFile, HasTheSameTreeInEveryVersion) {
    // Version 7 is built with meshes and the others with faces, yet the expectations on contents
    // and visibility are the same for all.
    for (const auto& [version, meshes] : {std::pair(2, false), {3, false}, {6, false}, {7, true}}) {
        SCOPED_TRACE(version);
        const ReadLevel level(TwoRooms(version, meshes).Build());
        EXPECT_EQ(HullContents(level, 0, LevelBuilder::kEastRoom), kContentsOpen);
        EXPECT_EQ(HullContents(level, 0, LevelBuilder::kPool), kContentsPassable);
        EXPECT_EQ(HullContents(level, 0, {513, 0, 128}), kContentsSolid);
        // A NARROW box reaches 16 units ahead, a FAT one 32, and 32 up but only 16 down.
        EXPECT_EQ(HullContents(level, 1, {495, 0, 128}), kContentsOpen);
        EXPECT_EQ(HullContents(level, 1, {497, 0, 128}), kContentsSolid);
        EXPECT_EQ(HullContents(level, 2, {481, 0, 128}), kContentsSolid);
        EXPECT_EQ(HullContents(level, 2, {0, 0, 17}), kContentsOpen);
        EXPECT_EQ(HullContents(level, 2, {0, 0, 225}), kContentsSolid);
        EXPECT_EQ(HullContents(level, 1, LevelBuilder::kPool), kContentsPassable);
        // The box of a hull is the reach mirrored: 32 up and 16 down become -32 to 16 in z.
        EXPECT_EQ(level.hulls[2].box->min, (Vec3{-32, -32, -32}));
        EXPECT_EQ(level.hulls[2].box->max, (Vec3{32, 32, 16}));

        // The pool is visible from the west room and the east room is not, so a row with all bits
        // set would fail here.
        EXPECT_TRUE(Sees(level, LevelBuilder::kWestRoom, LevelBuilder::kPool));
        EXPECT_TRUE(Sees(level, LevelBuilder::kEastRoom, LevelBuilder::kEastRoom));
        EXPECT_FALSE(Sees(level, LevelBuilder::kWestRoom, LevelBuilder::kEastRoom));
        // The items of a leaf are meshes or faces, depending on how the level was built.
        EXPECT_EQ(level.leaves[LeafAt(level, LevelBuilder::kEastRoom)].item_count, meshes ? 1u : 5u);
        EXPECT_EQ(level.nodes[0].parent, kNoParent);
    }
}

TEST(LevelFile, FacesLieOnTheirPlanesAndRunClockwiseSeenFromOpenSpace) {
    const ReadLevel level(TwoRooms(2).Build());
    // Without this, a level that was read with no faces would pass the loop below untested.
    ASSERT_GT(level.faces.size(), 10u);
    for (const LevelFileFace& face : level.faces) {
        // A face names a run in `corners`, whose entries in turn are indices into `vertices`.
        const auto corner = [&](int i) { return level.vertices[level.corners[face.first_corner + i]]; };
        const BspPlane& plane = level.planes[face.plane];
        // Two faces on opposite sides can share one plane; the flag says that this one looks
        // against the plane's normal.
        const Vec3 normal = face.flags & FaceFlag::kReversed ? -plane.normal : plane.normal;
        EXPECT_EQ(Plane_Distance(plane, corner(3)), 0);
        EXPECT_EQ(Vec_NormalizeUnit(Vec_Cross(corner(2) - corner(0), corner(1) - corner(0))), normal);
        // One unit in front of the middle of the face must be space one can be in. Its contents
        // may be open or passable, so the test excludes solid instead of asking for open.
        EXPECT_NE(HullContents(level, 0, (corner(0) + corner(2)) / 2 + normal), kContentsSolid);
    }
}

TEST(LevelFile, FindsTheLightmapTexelsOfAFace) {
    LevelBuilder builder;
    builder.Plan().version = 6;
    builder.Plan().base_light = 0x000020;
    const Surface stone = builder.AddTexture("stone", SkinImage::Solid(0x808080));
    // The flat surface makes these faces unlit, so they take no room on the lightmap page.
    builder.AddBlock({{500, 0, 0}, {540, 40, 40}}, stone.With(SurfaceFlag::kFlat));
    builder.AddShape({{{{0, 500, 0}, {0, 540, 0}, {40, 540, 0}}, stone}});
    builder.AddShape({{{{-100, -100, 0}, {-100, 100, 0}, {100, 100, 0}, {100, -100, 0}}, stone}});
    builder.AddLight({.position = {64, 32, 10}, .color = 0xFF0000, .range = 20});
    const ReadLevel level(builder.Build());

    EXPECT_EQ(level.faces[0].flags & ~FaceFlag::kReversed, FaceFlag::kUnlit | FaceFlag::kFlat);
    const LevelFileFace& floor = level.faces.back();
    EXPECT_EQ(floor.flags, FaceFlag::kFan);
    // The floor runs from -100 to 100, and its bounds are widened to multiples of 16: -112 to 112,
    // an extent of 224.
    EXPECT_EQ(floor.mapping.minimum[0], -112);
    EXPECT_EQ(floor.mapping.extent[0], 224);
    // The triangle before it spans 0 to 40, widened to 48, which takes 48 / 16 + 1 = 4 texels. The
    // floor starts right after them, and the position counts 16 units per texel.
    EXPECT_EQ(floor.mapping.lightmap_position[0], 4 * 16);
    const auto texel_at = [&](Vec3 point) {
        const auto index = [&](int axis) {
            // One texel covers 16 units, so a mapped coordinate of 64 gives (64 + 112) >> 4 = 11.
            // The minimum is subtracted first to keep the shifted value from being negative.
            return (static_cast<int>(level.surfaces[floor.surface].axes[axis].At(point)) -
                    floor.mapping.minimum[axis]) >>
                   4;
        };
        // Rows are 256 texels apart, the width of the whole page and not of the face.
        return level.lightmap_data.subspan(floor.lightmap_offset + (index(1) * 256 + index(0)) * 3, 3);
    };
    // Texels are stored blue first, so byte 0 shows the base light and byte 2 the red lamp.
    EXPECT_EQ(texel_at({64, 32, 0})[0], 0x20);
    EXPECT_GT(texel_at({64, 32, 0})[2], 120);
    // The same point with x and y swapped lies about 46 units from the lamp, beyond its range of
    // 20. Mixing up the axes would find red here.
    EXPECT_EQ(texel_at({32, 64, 0})[2], 0);
}

TEST(LevelFile, ReadsBothFormsOfEntity) {
    LevelBuilder builder;
    builder.Plan().entities_stand = true;
    builder.AddEntity({.name = "door",
                       .file = "door.wmb",
                       .action = "a_name_of_20_letters",
                       .skills = {7, 8},
                       .albedo = 30,
                       .string2 = std::string(40, 'x'),
                       .lightmap = SkinImage::Solid(0x102030, 4, 2)});
    builder.AddEntity(
        {.file = "twelve12.mdl", .action = "walk", .scale = {300, -1, 2}, .ambient = 9, .short_form = true});
    builder.AddEntity({.file = "thirteen1.mdl", .action = "walk", .short_form = true});
    const ReadLevel level(builder.Build());
    const auto& entities = level.objects.entities;

    EXPECT_STREQ(entities[0].action, "a_name_of_20_letters");
    EXPECT_EQ(entities[0].skills[1], 8);
    EXPECT_EQ(entities[0].albedo, 30);
    EXPECT_EQ(entities[0].flags, kLevelEntityStands);
    // The 40 letters are cut to 32; the array takes no terminator into this comparison.
    EXPECT_EQ(std::string(entities[0].string2), std::string(32, 'x'));
    // The lightmap is tied to its entity by object number, not by its place in the list.
    EXPECT_EQ(level.entity_lightmaps.at(0).object_number, entities[0].object_number);
    EXPECT_EQ(level.entity_lightmaps[0].width, 4u);

    EXPECT_STREQ(entities[1].action, "walk");
    EXPECT_EQ(entities[1].ambient, 9);
    EXPECT_EQ(entities[1].albedo, 50);
    EXPECT_EQ(entities[1].scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(level.objects.bad_scales, std::vector<std::string>(2, "twelve12.mdl"));
    // A file name of 12 letters leaves the action readable. One of 13 is still read whole, but the
    // action then comes out empty.
    EXPECT_STREQ(entities[2].model_file, "thirteen1.mdl");
    EXPECT_STREQ(entities[2].action, "");
}

TEST(LevelFile, ReadsPathsAsLoopsOrGraphs) {
    LevelBuilder builder;
    builder.AddPath({"loop", {{0, 0, 0}, {30, 0, 0}, {30, 40, 0}}});
    builder.AddPath({"graph", {{0, 0, 0}, {10, 0, 0}}, {{2, 1, true, 3, 4}}, {{}, {1, 2, 3, 4, 5, 6}}});
    const ReadLevel level(builder.Build());
    const LevelFileEdge& closing = level.objects.paths[0].edges.at(2);
    // A path without edges of its own is a loop. Its third edge leads from node 3 back to node 1,
    // counted from 1, and closes a triangle with sides of 30, 40 and 50.
    EXPECT_EQ(std::tuple(closing.from, closing.to, closing.length, closing.values[1]), std::tuple(3, 1, 50.0f, 1.0f));
    const LevelFilePath& graph = level.objects.paths[1];
    ASSERT_EQ(graph.edges.size(), 1u);
    // The nodes are 10 apart, and the edge given with `true` comes out with a negative length.
    EXPECT_EQ(std::tuple(graph.edges[0].from, graph.edges[0].length, graph.edges[0].values[2]),
              std::tuple(2, -10.0f, 4.0f));
    EXPECT_EQ(graph.nodes[1].skills[5], 6);
}

TEST(LevelFile, LinksAnimatedTexturesAndRefusesGaps) {
    const auto with_textures = [](std::vector<std::string> names) {
        LevelBuilder level;
        for (const std::string& name : names) level.AddTexture(name, SkinImage::Solid(0));
        return level.Build();
    };
    const ReadLevel level(with_textures({"+1fire.pcx", "+0wave", "wall", "+0Fire"}));
    // Names are read in capitals and without the extension, which is how "+1fire.pcx" and "+0Fire"
    // become frames of one animation.
    EXPECT_EQ(level.textures[0]->name, "+1FIRE");
    EXPECT_EQ(std::tuple(level.textures[0]->frame, level.textures[0]->frame_count, level.textures[0]->next_frame),
              std::tuple(1, 2, 3));
    EXPECT_EQ(level.textures[1]->next_frame, 1);
    EXPECT_EQ(level.textures[2]->next_frame, kNoIndex);
    // Frame 1 is missing between 0 and 2.
    EXPECT_EQ(ErrorOf(with_textures({"+0fire", "+2fire"})), LevelFileError::kTextureAnimation);
    EXPECT_EQ(ErrorOf(with_textures({"+16fire"})), LevelFileError::kTextureAnimation);
}

TEST(LevelFile, CountsOnlyTheMipLevelsThatAreThere) {
    LevelBuilder builder;
    builder.AddTexture("first", SkinImage::Solid(0, 16, 16));
    builder.AddTexture("second", SkinImage::Solid(0, 16, 16));
    EXPECT_EQ(ReadLevel(builder.Build()).textures[0]->mip_levels, 3);
    // Taken as 24 by 8 texels of three bytes, the first image leaves too little room before the second texture.
    const Bytes wider = Patched(builder.Build(), LevelLump::kTextures, 12 + 16, std::array<uint32_t, 3>{24, 8, 4});
    const ReadLevel level(wider);
    EXPECT_EQ(level.textures[0]->mip_levels, 0);
    EXPECT_EQ(level.textures[0]->pixels.size(), 24u * 8 * 3);
}

TEST(LevelFile, DecodesCoarseBoundsAndTheCompilersContents) {
    // Leaves take 36 bytes, so this is leaf 1, with the bounds at byte 8: the three minimums and
    // the maximum in x. Past 29000 a step counts 1024 units, so 29001 becomes 29000 + 1024 =
    // 30024.
    Bytes file = Patched(TwoRooms(7).Build(), LevelLump::kLeaves, 36 + 8, std::array<int16_t, 4>{-29001, 0, 0, 29001});
    file = Patched(file, LevelLump::kLeaves, 36, int32_t{-2});
    file = Patched(file, LevelLump::kLeaves, 72, int32_t{-128 | 13});
    file = Patched(file, LevelLump::kNodes, 8, int16_t{-29001});
    const ReadLevel level(file);
    EXPECT_EQ(level.leaves[1].bounds.min.x, -30024);
    EXPECT_EQ(level.leaves[1].bounds.max.x, 30024);
    EXPECT_EQ(level.leaves[1].contents, kContentsOpen);
    EXPECT_EQ(level.leaves[2].contents, kContentsSolid);
    EXPECT_EQ(level.nodes[0].bounds.max, Vec3{});
}

TEST(LevelFile, RefusesForgedNumbers) {
    LevelBuilder builder = TwoRooms(7);
    builder.Plan().paths = {{"graph", {{0, 0, 0}, {10, 0, 0}}, {{1, 2}}}};
    // The offsets below hold for exactly three objects in this order: settings, entity, path.
    // Another object would shift them all.
    builder.Plan().cameras.clear();
    builder.AddEntity({.name = std::string(32, 'n')});
    const Bytes faces = builder.Build();
    builder.Plan().meshes = true;
    const Bytes meshes = builder.Build();
    // The vertices start 44 bytes into the lump and take 28 bytes each, the triangles after them
    // 12. The counts come from the undamaged file, so the offsets follow the builder.
    const uint32_t triangles = 44 + 28 * static_cast<uint32_t>(ReadLevel(meshes).meshes[0].vertices.size());
    const uint32_t subsets = triangles + 12 * static_cast<uint32_t>(ReadLevel(meshes).meshes[0].triangles.size());
    // 16 is the object count and three offsets of four bytes.
    constexpr uint32_t kSettings = 16, kEntity = kSettings + 60, kPath = kEntity + 372;

    using enum LevelLump;
    const struct {
        // The value is 32 bits wide and written low byte first, so a forgery of a 16-bit field
        // also overwrites its neighbour. 'n' lands on the terminator of the entity's 32-letter
        // name. The path node is stored as a float, hence the bit_cast; node 3 does not exist on a
        // path of two. In the cycles, a child of record 1 leads back to record 0, with records of
        // 40 bytes for nodes and 16 for clip nodes.
        const char* what;
        const Bytes& file;
        LevelLump lump;
        uint32_t offset, value;
    } cases[] = {
        {"object count", faces, kObjects, 0, 0x40000000},
        {"object offset", faces, kObjects, 4, 0x7FFFFFF0},
        {"object type", faces, kObjects, kEntity, 8},
        {"page shift", faces, kObjects, kSettings + 33, 31},
        {"unterminated name", faces, kObjects, kEntity + 40 + 32, 'n'},
        {"path node", faces, kObjects, kPath + 44 + 72, std::bit_cast<uint32_t>(3.0f)},
        {"path size", faces, kObjects, kPath + 40, 1},
        {"texture side of 0", faces, kTextures, 20 + 16, 0},
        {"odd texture side", faces, kTextures, 20 + 16, 12},
        {"texture past its end", faces, kTextures, 20 + 16, 1024},
        {"edge's vertex", faces, kEdges, 8, 9999},
        {"face's edge", faces, kFaceEdges, 0, 0x80000000},
        {"face's first edge", faces, kFaces, 4, 0xFFFFFFFE},
        {"face's surface", faces, kFaces, 8, 0x7FFF0004},
        {"face's page", faces, kFaces, 12, 0x0904},
        {"face off its page", faces, kFaces, 12, 0xFEFE0004},
        {"face's plane", faces, kFaces, 20, 9999},
        {"infinite vertex", faces, kVertices, 0, 0x7F800000},
        {"leaf's face", faces, kLeafItems, 0, 9999},
        {"leaf's mesh", meshes, kLeafItems, 0, 99},
        {"leaf's items", faces, kLeaves, 36 + 32, 9999},
        {"visibility row", faces, kLeaves, 36 + 4, 9999},
        {"leaf count", faces, kModels, 148, 9999},
        {"hull's root", faces, kModels, 44, 9999},
        {"node's plane", faces, kNodes, 0, 9999},
        {"node's child", faces, kNodes, 24, 9999},
        {"node's leaf", faces, kNodes, 24, 0xFFFF0000},
        {"cycle of nodes", faces, kNodes, 40 + 24, 0},
        {"node with two parents", faces, kNodes, 28, 1},
        {"clip node's child", faces, kClipNodes, 8, 9999},
        {"cycle of clip nodes", faces, kClipNodes, 16 + 8, 0},
        {"mesh count", meshes, kMeshes, 0, 0xFFFFFFFF},
        {"triangle's vertex", meshes, kMeshes, triangles, 9999},
        {"triangle's subset", meshes, kMeshes, triangles + 6, 99},
        {"subset's page", meshes, kMeshes, subsets, 0x00090000},
        {"subset's surface", meshes, kMeshes, subsets + 4, 9999},
    };
    for (const auto& forgery : cases) {
        EXPECT_EQ(ErrorOf(Patched(forgery.file, forgery.lump, forgery.offset, forgery.value)), LevelFileError::kFormat)
            << forgery.what;
    }
    // A mesh with 65536 vertices has an error of its own, as triangles number their corners in 16
    // bits.
    EXPECT_EQ(ErrorOf(Patched(meshes, kMeshes, 4 + 32, 65536)), LevelFileError::kMeshSize);
}

TEST(LevelFile, RefusesEveryTruncation) {
    LevelBuilder builder = TwoRooms(7, true);
    builder.Plan().lightmaps = false;
    const Bytes file = builder.Build();
    // Steps of 7 keep the test quick and, being odd, still cut at all alignments.
    for (size_t size = 0; size < file.size(); size += 7) {
        ASSERT_EQ(ErrorOf(ByteSpan(file).first(size)), LevelFileError::kFormat) << size;
    }
}

TEST(LevelTree, RefusesAChainTooDeepToWalkByRecursion) {
    const auto chain = [](int length) {
        std::vector<ClipNode> nodes;
        // Each node's front child is the next node and the last one ends in open space, so the
        // depth equals the length. Exactly kMaxTreeDepth must still pass.
        for (int i = 1; i <= length; ++i) nodes.push_back({0, {i < length ? i : kContentsOpen, kContentsSolid}});
        return nodes;
    };
    EXPECT_TRUE(Bsp_CheckClipNodes(chain(kMaxTreeDepth), 1));
    EXPECT_FALSE(Bsp_CheckClipNodes(chain(kMaxTreeDepth + 1), 1));
}

}  // namespace
}  // namespace tesmar
