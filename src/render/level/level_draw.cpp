// Visibility rows are expanded into buffers as long as the level's rows, never into fixed ones, so a row in the file
// that claims more leaves than the level has cannot write past them. The tree itself was checked when it was read.
//
// A node is entered when its PVS mark is the current one; side planes that a node's box lies wholly in front of are
// not tested again below it. The walk goes to the eye's side of a plane first, so what is near is drawn first.
#include "render/level/level_draw.h"

#include <algorithm>
#include <vector>

#include "core/objects/engine_vars.h"
#include "formats/level/level_tree.h"
#include "render/entity/mesh_draw.h"
#include "render/level/level_faces.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"
#include "world/model/mesh_buffers.h"

namespace tesmar {
namespace {

/// How near a splitting plane a position may be for both sides to count.
constexpr float kPositionSlack = 8;
constexpr uint32_t kAllSides = 0xF;

struct PvsState {
    uint32_t frame = 0;
    const LevelRecord* marked_level = nullptr;
    int32_t marked_leaf = -1;
    std::vector<uint8_t> row, position_row;
};
PvsState pvs;

LevelRecord* CurrentLevel() { return Level_State().record; }

bool HasTree(const LevelRecord& level) { return !level.without_bsp && !level.nodes.empty(); }

/// Expands a leaf's row into `row`, which is sized for the level; false means that everything is visible.
bool LeafRow(const LevelRecord& level, uint32_t leaf, std::vector<uint8_t>& row) {
    row.assign(Pvs_RowSize(level.visible_leaves), 0);
    if (leaf == 0 || leaf >= level.leaves.size()) return false;
    const int32_t offset = level.leaves[leaf].pvs_offset;
    if (offset < 0 || static_cast<size_t>(offset) >= level.visibility.size()) return false;
    return Pvs_Expand(level.visibility.subspan(offset), row);
}

bool RowHas(std::span<const uint8_t> row, uint32_t bit) {
    return bit / 8 < row.size() && (row[bit / 8] >> bit % 8) & 1;
}

/// The leaf that holds the position, or 0 for outside the tree's box.
uint32_t FindLeaf(const LevelRecord& level, Vec3 position) {
    const Box& root = level.nodes[0].bounds;
    for (int axis = 0; axis < 3; ++axis) {
        if (position[axis] < root.min[axis] || position[axis] > root.max[axis]) return 0;
    }
    int32_t child = 0;
    while (!Bsp_IsLeaf(child)) {
        const BspNode& node = level.nodes[child];
        child = node.children[BspPlane_Distance(level.planes[node.plane], position) > 0 ? 0 : 1];
    }
    return Bsp_LeafOf(child);
}

/// Marks a leaf and the nodes above it, up to the first that carries the mark already.
void MarkUpward(LevelRecord& level, uint32_t leaf) {
    level.leaves[leaf].pvs_mark = pvs.frame;
    for (int32_t node = level.leaves[leaf].parent; node != kNoParent; node = level.nodes[node].parent) {
        if (level.nodes[node].pvs_mark == pvs.frame) return;
        level.nodes[node].pvs_mark = pvs.frame;
    }
}

void CollectRows(const LevelRecord& level, Vec3 position, int32_t child, const ViewState* view) {
    while (!Bsp_IsLeaf(child)) {
        const BspNode& node = level.nodes[child];
        const float distance = BspPlane_Distance(level.planes[node.plane], position);
        if (distance > kPositionSlack) {
            child = node.children[0];
        } else if (distance < -kPositionSlack) {
            child = node.children[1];
        } else {
            CollectRows(level, position, node.children[0], view);
            child = node.children[1];
        }
    }
    const uint32_t leaf = Bsp_LeafOf(child);
    if (level.leaves[leaf].contents == kContentsSolid && leaf != 0) return;
    if (!LeafRow(level, leaf, pvs.row) || Pvs_Disabled(view)) {
        std::ranges::fill(pvs.position_row, 0xFF);
        return;
    }
    for (size_t i = 0; i < pvs.position_row.size(); ++i) pvs.position_row[i] |= pvs.row[i];
}

/// The frustum sides that the box is not known to be in front of; kOutside if it is wholly behind one of them.
constexpr uint32_t kOutside = 0x100;

uint32_t CullBox(const Frustum& frustum, const Box& box, uint32_t mask) {
    for (int i = 0; i < 4; ++i) {
        if (!(mask & 1u << i)) continue;
        const Plane& side = frustum.sides[i];
        const Vec3 far = {side.normal.x >= 0 ? box.max.x : box.min.x, side.normal.y >= 0 ? box.max.y : box.min.y,
                          side.normal.z >= 0 ? box.max.z : box.min.z};
        const Vec3 near = {side.normal.x >= 0 ? box.min.x : box.max.x, side.normal.y >= 0 ? box.min.y : box.max.y,
                           side.normal.z >= 0 ? box.min.z : box.max.z};
        if (Plane_Distance(side, far) <= 0) return kOutside;
        if (Plane_Distance(side, near) >= 0) mask &= ~(1u << i);
    }
    return mask;
}

struct Walk {
    ViewState& view;
    LevelRecord& level;
    DrawContext object;
};

void DrawLeafItems(Walk& walk, const BspLeaf& leaf) {
    for (const uint32_t item : Level_LeafItems(walk.level, leaf)) {
        if (!walk.object.Alive()) return;
        if (walk.level.meshes.empty()) {
            LevelFace& face = walk.level.faces[item];
            if (face.render_stamp == walk.view.stamp) continue;
            face.render_stamp = walk.view.stamp;
            LevelFace_Draw(walk.object, walk.level, face);
        } else {
            ModelRecord* mesh = walk.level.meshes[item];
            if (mesh->render_stamp == walk.view.stamp) continue;
            mesh->render_stamp = walk.view.stamp;
            if (!Frustum_BoxVisible(walk.view.frustum, mesh->box)) continue;
            DrawContext part = walk.object;
            part.model = mesh;
            LevelMesh_Draw(part);
        }
    }
}

void WalkTree(Walk& walk, int32_t child, uint32_t mask) {
    while (walk.object.Alive()) {
        const bool leaf = Bsp_IsLeaf(child);
        const Box& bounds = leaf ? walk.level.leaves[Bsp_LeafOf(child)].bounds : walk.level.nodes[child].bounds;
        const uint32_t mark = leaf ? walk.level.leaves[Bsp_LeafOf(child)].pvs_mark : walk.level.nodes[child].pvs_mark;
        if (leaf && (Bsp_LeafOf(child) == 0 || walk.level.leaves[Bsp_LeafOf(child)].contents == kContentsSolid)) return;
        if (mark != pvs.frame) return;
        mask = CullBox(walk.view.frustum, bounds, mask);
        if (mask == kOutside) return;
        if (leaf) {
            DrawLeafItems(walk, walk.level.leaves[Bsp_LeafOf(child)]);
            return;
        }
        const BspNode& node = walk.level.nodes[child];
        const int near = BspPlane_Distance(walk.level.planes[node.plane], walk.view.camera.eye) >= 0 ? 0 : 1;
        WalkTree(walk, node.children[near], mask);
        child = node.children[1 - near];
    }
}

DrawContext LevelObject(ViewState& view) {
    const LevelState& level = Level_State();
    return {view, level.entity, level.model, {}};
}

}  // namespace

bool Pvs_Disabled(const ViewState* view) { return ev::d3d_nobsp != 0 || (view && view->Has(ViewFlag::NOCULL)); }

std::span<const uint8_t> Pvs_ForPosition(Vec3 position, const ViewState* view) {
    const LevelRecord* level = CurrentLevel();
    if (!level || !HasTree(*level) || level->visibility.empty()) return {};
    pvs.position_row.assign(Pvs_RowSize(level->visible_leaves), 0);
    CollectRows(*level, position, 0, view);
    return pvs.position_row;
}

bool Ent_InPvs(std::span<const uint8_t> row, const ENTITY& entity, const ViewState* view) {
    if (Pvs_Disabled(view) || row.empty() || entity.lighting.leaf_count == kLeavesUnknown) return true;
    const int count = std::min<int>(entity.lighting.leaf_count, kEntityLeaves);
    for (int i = 0; i < count; ++i) {
        if (entity.leaves[i] >= 0 && RowHas(row, static_cast<uint32_t>(entity.leaves[i]))) return true;
    }
    return false;
}

void Pvs_MarkVisible(const ViewState& view) {
    LevelRecord* level = CurrentLevel();
    if (!level || !HasTree(*level)) return;
    const uint32_t leaf = FindLeaf(*level, view.camera.eye);
    if (level == pvs.marked_level && static_cast<int32_t>(leaf) == pvs.marked_leaf && !Pvs_Disabled(&view)) return;
    ++pvs.frame;
    pvs.marked_level = level;
    pvs.marked_leaf = static_cast<int32_t>(leaf);
    const bool everything = !LeafRow(*level, leaf, pvs.row) || Pvs_Disabled(&view) || level->visibility.empty();
    const uint32_t count = std::min<uint32_t>(level->visible_leaves, static_cast<uint32_t>(level->leaves.size() - 1));
    for (uint32_t bit = 0; bit < count; ++bit) {
        if (everything || RowHas(pvs.row, bit)) MarkUpward(*level, bit + 1);
    }
    if (everything) {
        for (uint32_t bit = count; bit + 1 < level->leaves.size(); ++bit) MarkUpward(*level, bit + 1);
    }
}

void Pvs_ResetLevel() {
    pvs.marked_level = nullptr;
    pvs.marked_leaf = -1;
}

void Level_BeginDraw(ViewState& view) {
    view.sky = {1e9f, 1e9f, -1e9f, -1e9f, false};
    LevelFaces_BeginView(view);
}

void Level_Draw(ViewState& view) {
    LevelRecord* level = CurrentLevel();
    ENTITY* entity = Level_State().entity;
    if (!level || !entity) return;
    Mesh_Commit(*entity);
    entity->lighting.ambient = static_cast<int16_t>(view.ambient);
    DrawContext object = LevelObject(view);
    if (ev::d3d_nobsp == 0 && HasTree(*level)) {
        Walk walk = {view, *level, object};
        WalkTree(walk, 0, kAllSides);
    } else {
        Level_DrawModel(object, *level);
    }
    LevelFaces_EndView(view);
}

void Level_DrawModel(DrawContext& object, LevelRecord& level) {
    if (level.meshes.empty()) {
        for (LevelFace& face : level.faces) {
            if (!object.Alive()) break;
            LevelFace_Draw(object, level, face);
        }
        LevelFaces_Flush();
        return;
    }
    for (ModelRecord* mesh : level.meshes) {
        if (!object.Alive()) return;
        // A map entity's meshes are in its own space, which the world frustum does not describe.
        const bool own_space = object.entity != Level_State().entity;
        if (!own_space && !Frustum_BoxVisible(object.view.frustum, mesh->box)) continue;
        DrawContext part = object;
        part.model = mesh;
        LevelMesh_Draw(part);
    }
}

}  // namespace tesmar
