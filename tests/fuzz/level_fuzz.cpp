// Reads level files, and then uses every index that the reader has promised to have checked.
#include <cstdlib>

#include "fuzz.h"
#include "support/level_builder.h"

namespace tesmar {
namespace {

// Being volatile, it forces each write to happen, so the compiler can't drop the reads that feed
// it.
volatile float sink;

// Visits both children of every node down to the leaves. An index out of range makes at() throw,
// which nothing here catches, and a loop among the nodes would recurse until the stack runs out.
void WalkNodes(const LevelFile& level, int32_t child) {
    if (Bsp_IsLeaf(child)) {
        sink = level.leaves.at(Bsp_LeafOf(child)).bounds.min.x;
        return;
    }
    sink = level.planes.at(level.nodes.at(child).plane).distance;
    for (int32_t next : level.nodes[child].children) WalkNodes(level, next);
}

void UseTree(const LevelFile& level) {
    if (!level.nodes.empty()) WalkNodes(level, 0);
    // One path is followed per hull, from its first node until a child is negative. A loop among
    // the clip nodes would show as a hang.
    for (const LevelFileHull& hull : std::span(level.hulls).subspan(1)) {
        int32_t node = level.clip_nodes.empty() ? kContentsOpen : hull.first_node;
        while (node >= 0)
            node = level.clip_nodes.at(node).children[level.planes.at(level.clip_nodes[node].plane).distance < 0];
    }
    Bytes row(Pvs_RowSize(level.visible_leaves));
    for (const BspLeaf& leaf : level.leaves) {
        if (leaf.pvs_offset >= 0 && !Pvs_Expand(level.visibility.subspan(leaf.pvs_offset), row)) std::abort();
        // Reads from the last item backwards, as the end of the range is what would run over:
        // first item 10 and count 3 give 12, 11, 10. The cap of 64 bounds the work per leaf.
        for (uint32_t i = 0; i < std::min(leaf.item_count, 64u); ++i) {
            const uint32_t item = level.leaf_items.at(leaf.first_item + leaf.item_count - 1 - i);
            // Meshes and faces share one numbering, so with 2 meshes and 5 faces the first bad
            // item is 7.
            if (item >= level.meshes.size() + level.faces.size()) std::abort();
        }
    }
}

void UseGeometry(const LevelFile& level) {
    for (const LevelFileFace& face : level.faces) {
        for (uint32_t i = 0; i < face.corner_count; ++i) {
            sink =
                level.surfaces.at(face.surface).axes[0].At(level.vertices.at(level.corners.at(face.first_corner + i)));
        }
        if (face.lightmap_page == kNoIndex) continue;
        const FaceMapping& mapping = face.mapping;
        // Index of the face's last texel. Extents of 48 and 32 with a shift of 4 and a lightmap
        // size of 16 give 2 * 16 + 3 = 35, so 36 texels must fit behind the offset.
        const size_t last = (mapping.extent[1] >> mapping.lightmap_shift) * level.lightmap_size +
                            (mapping.extent[0] >> mapping.lightmap_shift);
        if (face.lightmap_offset + (last + 1) * kLightmapTexelSize > level.lightmap_data.size()) std::abort();
    }
    for (const LevelFileMesh& mesh : level.meshes) {
        for (const auto& triangle : mesh.triangles) {
            for (uint16_t corner : triangle.corners) sink = mesh.vertices.at(corner).position.x;
            sink = level.surfaces.at(mesh.subsets.at(triangle.subset).surface).ambient;
        }
    }
}

}  // namespace

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    LevelBuilder level = LevelBuilder::TwoRooms();
    level.AddTexture("+0flame", SkinImage::Solid(0xFF8000));
    level.AddTexture("+1flame", SkinImage::Solid(0xFFFF00));
    level.AddEntity({.name = "full", .file = "a.mdl", .lightmap = SkinImage::Solid(0x808080, 2, 2)});
    level.AddEntity({.name = "short", .file = "b.mdl", .short_form = true});
    // Edges count nodes from 1, so this one joins the two nodes. FuzzOne subtracts the 1 again,
    // and an end of 0 would become a huge index that at() refuses.
    level.AddPath({"graph", {{0, 0, 0}, {9, 0, 0}}, {{1, 2}}});
    level.AddLight({}).AddSound("hum.wav", {});

    std::vector<Bytes> seeds;
    // Versions 2, 5 and 7 are built without lightmaps, and version 6 with them.
    level.Plan().lightmaps = false;
    for (int version : {2, 5, 7}) {
        level.Plan().version = version;
        seeds.push_back(level.Build());
    }
    level.Plan().version = 6;
    level.Plan().lightmaps = true;
    seeds.push_back(level.Build());
    return seeds;
}

void FuzzOne(std::span<const uint8_t> input) {
    const auto result = LevelFile_Read(input);
    const auto* level = std::get_if<LevelFile>(&result);
    if (!level) return;
    UseTree(*level);
    UseGeometry(*level);
    for (const LevelFilePath& path : level->objects.paths) {
        for (const LevelFileEdge& edge : path.edges)
            sink = Vec_Distance(path.nodes.at(edge.from - 1).position, path.nodes.at(edge.to - 1).position);
    }
}

}  // namespace tesmar
