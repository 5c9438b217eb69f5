// The lumps of the BSP tree: leaves with their items and visibility rows, nodes, and the clip hulls.
//
// The wide records of version 3 and later are the narrow ones with 32-bit copies of their indices appended.
#include <algorithm>

#include "formats/level/level_lumps.h"

namespace tesmar {
namespace {

/// Bounds are 16-bit numbers whose ends count in steps of 1024.
float ReadCoordinate(ByteReader& in) {
    constexpr int32_t kLastExact = 29000, kCoarseStep = 1024;
    const int32_t value = in.I16();
    // Beyond 29000 either way each unit counts 1024: 29002 becomes 29000 + 2 * 1024 = 31048, and
    // -29001 becomes -30024.
    const int32_t exact = std::clamp(value, -kLastExact, kLastExact);
    return static_cast<float>(exact + (value - exact) * kCoarseStep);
}

Box ReadBounds(ByteReader& in) {
    // The braces fix the order of the six reads: all of the minimum, then all of the maximum.
    return {{ReadCoordinate(in), ReadCoordinate(in), ReadCoordinate(in)},
            {ReadCoordinate(in), ReadCoordinate(in), ReadCoordinate(in)}};
}

/// Of the level compiler's kinds of contents, the engine tells only solid, passable and open apart.
int32_t DecodeContents(int32_t contents) {
    constexpr int32_t kCompilerBits = 1 | 4 | 8, kOpenBit = 16;
    // -127 loses its lowest bit and becomes solid, -128; -125 becomes passable, -126. The result
    // is always negative, as a clip node's child must be to count as contents.
    return contents >= 0 || (contents & kOpenBit) ? kContentsOpen : contents & ~kCompilerBits;
}

BspLeaf ReadLeaf(ByteReader& in, const LevelFile& level) {
    BspLeaf leaf{};
    leaf.contents = DecodeContents(in.I32());
    leaf.pvs_offset = in.I32();
    leaf.bounds = ReadBounds(in);
    leaf.first_item = in.U16();
    leaf.item_count = in.U16();
    if (!LevelFile_IsNarrow(level)) {
        // This word ends the narrow record of 28 bytes; the 32-bit copies after it replace the two
        // values just read.
        in.Skip(sizeof(uint32_t));
        leaf.first_item = in.U32();
        leaf.item_count = in.U32();
    }
    // Without visibility data no row can be expanded, so everything counts as visible from the
    // leaf.
    if (level.visibility.empty()) leaf.pvs_offset = kNoIndex;
    // The start of an empty range is not used, so whatever the file holds there must not fail the
    // check below.
    if (leaf.item_count == 0) leaf.first_item = 0;
    // The 64-bit sum cannot wrap round to a small number. The leaf items must already be loaded.
    if (uint64_t{leaf.first_item} + leaf.item_count > level.leaf_items.size()) in.Fail();
    return leaf;
}

BspNode ReadNode(ByteReader& in, bool narrow) {
    constexpr float kLargestBound = 30000;
    BspNode node{};
    node.plane = in.U32();
    for (int32_t& child : node.children) child = in.I16();
    node.bounds = ReadBounds(in);
    if (!narrow) {
        in.Skip(2 * sizeof(uint16_t));
        for (int32_t& child : node.children) child = in.I32();
    }
    for (int axis = 0; axis < 3; ++axis) {
        // 29001 already decodes to 30024, so a node that reaches outward into the coarse steps on
        // any axis loses its whole box.
        if (node.bounds.min[axis] < -kLargestBound || node.bounds.max[axis] > kLargestBound) node.bounds = {};
    }
    return node;
}

ClipNode ReadClipNode(ByteReader& in, bool narrow) {
    ClipNode node{in.U32(), {in.I16(), in.I16()}};
    if (!narrow) {
        for (int32_t& child : node.children) child = in.I32();
    }
    return node;
}

// Takes its reader by value, so the caller's position does not move.
Vec3 ReadIntegerPoint(ByteReader in) {
    return {static_cast<float>(in.I32()), static_cast<float>(in.I32()), static_cast<float>(in.I32())};
}

/// The first record of the model lump describes the level itself: its hulls, and how many leaves can be seen.
bool ReadModel(ByteReader lump, LevelFile& level) {
    constexpr size_t kRecordSize = 160, kHeadNodes = 36, kMinima = 52, kMaxima = 100, kLeafCount = 148;
    const size_t inner_leaves = level.leaves.empty() ? 0 : level.leaves.size() - 1;
    // Set before the early return: a level without a model record counts every leaf but leaf 0.
    level.visible_leaves = static_cast<uint32_t>(inner_leaves);
    if (lump.AtEnd()) return lump.Ok();
    if (lump.Size() % kRecordSize != 0) return false;

    const uint32_t leaf_count = lump.At(kLeafCount).U32();
    if (leaf_count > level.leaves.size()) return false;
    // With 5 leaves, a stored count of 3 gives 3, while a count of 5 gives 4, because leaf 0 is
    // left out.
    level.visible_leaves = std::min(level.visible_leaves, leaf_count);
    // Hull 0 is not read from the record.
    for (size_t i = 1; i < level.hulls.size(); ++i) {
        LevelFileHull& hull = level.hulls[i];
        hull.first_node = level.clip_nodes.empty() ? 0 : lump.At(kHeadNodes + i * sizeof(int32_t)).I32();
        // A negative number passes, since it stands for contents and not for a node.
        if (hull.first_node > 0 && static_cast<size_t>(hull.first_node) >= level.clip_nodes.size()) return false;
        const Box box{ReadIntegerPoint(lump.At(kMinima + i * sizeof(Vec3))),
                      ReadIntegerPoint(lump.At(kMaxima + i * sizeof(Vec3)))};
        // A box without extent on any axis is ignored, and the hull keeps the one it had.
        if (box.min.x < box.max.x || box.min.y < box.max.y || box.min.z < box.max.z) hull.box = box;
    }
    return true;
}

bool HasWholeRows(const LevelFile& level) {
    if (level.visibility.empty()) return true;
    if (level.visible_leaves > kMaxVisibleLeaves) return false;
    // One scratch row serves all leaves. Its contents are discarded: the point is that every row
    // expands in full before the level is accepted.
    Bytes row(Pvs_RowSize(level.visible_leaves));
    return std::all_of(level.leaves.begin(), level.leaves.end(), [&](const BspLeaf& leaf) {
        if (leaf.pvs_offset < 0) return true;
        const ByteReader compressed = ByteReader(level.visibility).At(leaf.pvs_offset);
        return compressed.Ok() && Pvs_Expand(compressed.Data(), row);
    });
}

}  // namespace

bool LevelFile_ReadTree(const LevelLumps& lumps, LevelFile& level) {
    const bool narrow = LevelFile_IsNarrow(level);
    const ByteReader visibility = lumps[LevelLump::kVisibility];
    // Set before the leaves are read, because ReadLeaf looks at whether it is empty.
    level.visibility = visibility.Data();

    const auto read_item = [&](ByteReader& in) {
        const uint32_t item = narrow ? in.U16() : in.U32();
        // Leaf items index the meshes if the level has any, else the faces, so both must have been
        // read before.
        if (item >= (level.meshes.empty() ? level.faces.size() : level.meshes.size())) in.Fail();
        return item;
    };
    const auto read_leaf = [&](ByteReader& in) { return ReadLeaf(in, level); };
    const auto read_node = [&](ByteReader& in) { return ReadNode(in, narrow); };
    const auto read_clip_node = [&](ByteReader& in) { return ReadClipNode(in, narrow); };
    // The order matters: leaves are checked against the leaf items, the tree links need nodes and
    // leaves, ReadModel needs leaves and clip nodes, and HasWholeRows needs the visible leaf count
    // that ReadModel sets. The first failure skips the rest.
    return visibility.Ok() && lumps.ReadRecords(LevelLump::kLeafItems, narrow ? 2 : 4, level.leaf_items, read_item) &&
           lumps.ReadRecords(LevelLump::kLeaves, narrow ? 28 : 36, level.leaves, read_leaf) &&
           lumps.ReadRecords(LevelLump::kNodes, narrow ? 24 : 40, level.nodes, read_node) &&
           lumps.ReadRecords(LevelLump::kClipNodes, narrow ? 8 : 16, level.clip_nodes, read_clip_node) &&
           Bsp_LinkTree(level.nodes, level.leaves, level.planes.size()) &&
           Bsp_CheckClipNodes(level.clip_nodes, level.planes.size()) && ReadModel(lumps[LevelLump::kModels], level) &&
           HasWholeRows(level);
}

}  // namespace tesmar
