// The stages that turn a LevelPlan into a level file.
#pragma once

#include "support/level_builder.h"

namespace tesmar {

struct CompiledPolygon : LevelPolygon {
    int mesh;
    TextureAxis axes[2];

    /// Where its lightmap lies. Texel i of the rectangle is the light at texture coordinate `minimum + i * step`.
    struct Lightmap {
        int page, position[2];
        float minimum[2], step;
    };
    std::optional<Lightmap> lightmap;
};

/// A split across an axis. Children are numbered as in the file.
struct CompiledNode {
    int axis;
    float distance;
    int32_t children[2];
    Box bounds;
};

struct CompiledLeaf {
    int32_t contents;
    int zone;
    Box bounds;
};

struct CompiledLevel {
    std::vector<CompiledPolygon> polygons;  ///< Those of one mesh lie together.
    int mesh_count = 0;
    Bytes lightmap_pages;
    std::vector<CompiledNode> nodes;
    std::vector<CompiledLeaf> leaves;
    std::vector<CompiledNode> clip_nodes;
    int32_t hull_roots[2] = {};
};

/// The index of the last volume that holds the point, or -1.
int VolumeAt(const LevelPlan& plan, Vec3 point);

/// What fills the point. Outside all volumes, a level with rooms is solid and any other open.
int32_t ContentsAt(const LevelPlan& plan, Vec3 point);

/// Whether the boxes share more than a face. One of them may be flat.
bool Intersect(const Box& a, const Box& b);

/// The ends of `region` along an axis, and between them every side of `boxes` that cuts it, in rising order.
std::vector<float> CutsOf(const Box& region, int axis, const std::vector<Box>& boxes);

/// The box about a polygon that has been moved a little toward its front.
Box FrontBox(const LevelPolygon& polygon);

void FindPolygons(const LevelPlan& plan, CompiledLevel& level);
void BakeLightmaps(const LevelPlan& plan, CompiledLevel& level);
void BuildTrees(const LevelPlan& plan, CompiledLevel& level);
Bytes WriteObjects(const LevelPlan& plan);
Bytes WriteEntityLightmaps(const LevelPlan& plan);
Bytes WriteLevel(const LevelPlan& plan, const CompiledLevel& level);

/// A lump that is a count, that many offsets from its start, and the items.
Bytes WriteIndexedLump(const std::vector<Bytes>& items);

}  // namespace tesmar
