// Builds the region tree, keeps entities linked in it, and lists the BSP leaves that they touch.
#include "world/region/region_tree.h"

#include <algorithm>
#include <cmath>

#include "core/memory/nexus.h"
#include "core/objects/engine_vars.h"
#include "world/entity/entity_pool.h"
#include "world/entity/geometry.h"
#include "world/level/level.h"
#include "world/level/level_record.h"

namespace tesmar {
namespace {

constexpr int kLeastDepth = 4, kGreatestDepth = 15;

RegionNode* root = nullptr;

/// What decided the box of an entity's link, beside its place and its angles. Kept for each record of the pool, since
/// the record itself has no room for it.
struct LinkBasis {
    uint32_t hull_class;
    VECTOR hull_min, hull_max;
};
LinkBasis* bases = nullptr;

/// The standard hulls as the entities that are met as one were last linked by.
struct StandardHulls {
    VECTOR narrow_min, narrow_max, fat_min, fat_max;
    bool operator==(const StandardHulls&) const = default;
} linked_hulls;

/// Whether such an entity was linked by other standard hulls than `linked_hulls`. A script may change them for one move
/// and put them back within the frame: the hulls then look as before, but the entity that moved hangs by the others.
bool hulls_differ = false;

StandardHulls CurrentStandardHulls() {
    return {ev::hull_narrowmin, ev::hull_narrowmax, ev::hull_fatmin, ev::hull_fatmax};
}

LinkBasis BasisOf(const ENTITY& entity) {
    return {entity.eflags & EntState::kOwnHull, entity.hull_min, entity.hull_max};
}

bool HasStandardHull(const ENTITY& entity) {
    const uint32_t hull_class = entity.eflags & EntState::kOwnHull;
    return hull_class != 0 && hull_class != EntState::kOwnHull;
}

/// Deep enough for regions of `tree_range` units, but with no more regions than there are things to put in them.
int ChooseDepth(const Box& box, size_t population) {
    const double extent = std::max(box.max.x - box.min.x, box.max.y - box.min.y);
    const double by_size = 2 * std::log2(std::abs(extent / Var_ToDouble(ev::tree_range)));
    const double depth = std::min(std::log2(static_cast<double>(population)), by_size);
    return std::clamp(Int_Truncate(depth + 0.5), kLeastDepth, kGreatestDepth);
}

RegionNode* BuildNode(RegionNode*& next_free, const Box& box, int levels_below) {
    RegionNode* node = next_free++;
    node->links.next = node->links.previous = &node->links;
    if (levels_below == 0) return node;

    node->axis = box.max.y - box.min.y >= box.max.x - box.min.x ? 1 : 0;
    node->split = (box.min[node->axis] + box.max[node->axis]) / 2;
    Box high = box, low = box;
    high.min[node->axis] = low.max[node->axis] = node->split;
    node->high = BuildNode(next_free, high, levels_below - 1);
    node->low = BuildNode(next_free, low, levels_below - 1);
    return node;
}

void Unlink(RegionLink& link) {
    if (!link.next) return;
    link.next->previous = link.previous;
    link.previous->next = link.next;
    link = {};
}

void Link(RegionLink& link, LinkKind kind, const Box& box) {
    RegionNode* node = root;
    while (node->high) {
        if (box.min[node->axis] > node->split) {
            node = node->high;
        } else if (box.max[node->axis] < node->split) {
            node = node->low;
        } else {
            break;
        }
    }
    link = {node->links.next, &node->links, kind};
    link.next->previous = node->links.next = &link;
}

/// A piece of scenery is lit by the lights near itself, not by those near its entity's origin.
void LinkPiece(ModelRecord& piece, LinkKind kind, ENTITY* owner) {
    piece.flags |= kModelOwnLights;
    piece.owner = owner;
    Link(piece.link, kind, piece.box);
}

/// Calls `visit` for the placed chunks of the entity's terrain, unless another entity with the same model has them.
template <class Visit>
void ForOwnChunks(ENTITY& entity, Visit visit) {
    if (!(entity.model->flags & kModelPlaced)) return;
    for (ModelRecord* chunk = entity.model; chunk; chunk = chunk->next_chunk) {
        if (!chunk->owner || chunk->owner == &entity) visit(*chunk);
    }
}

template <class Record>
Record* HolderOf(RegionLink& link) {
    return reinterpret_cast<Record*>(reinterpret_cast<char*>(&link) - offsetof(Record, link));
}

void ListLeaves(ENTITY& entity, const LevelRecord& level, const Box& box, int32_t child) {
    uint8_t& count = entity.lighting.leaf_count;
    while (!Bsp_IsLeaf(child)) {
        if (count == kLeavesUnknown) return;
        const BspNode& node = level.nodes[child];
        const int sides = Box_PlaneSide(box, level.planes[node.plane]);
        if (sides == kPlaneBoth) ListLeaves(entity, level, box, node.children[0]);
        child = node.children[sides == kPlaneFront ? 0 : 1];
    }
    const uint32_t leaf = Bsp_LeafOf(child);
    if (leaf == 0 || level.leaves[leaf].contents == kContentsSolid) return;
    if (count >= kEntityLeaves || leaf > std::min(level.visible_leaves, kMaxVisibleLeaves)) {
        count = kLeavesUnknown;
    } else {
        entity.leaves[count++] = static_cast<int16_t>(leaf - 1);
    }
}

}  // namespace

bool Level_BuildEntityTree() {
    const LevelState& level = Level_State();
    const int depth = ChooseDepth(level.model->box, level.record->entities.size() + level.record->meshes.size());
    RegionNode* nodes = Nexus_AllocArray<RegionNode>(size_t{2} << depth);
    bases = nodes ? Nexus_AllocArray<LinkBasis>(std::max<size_t>(Ent_Capacity(), 1)) : nullptr;
    if (!bases) return false;
    linked_hulls = CurrentStandardHulls();
    hulls_differ = false;
    root = BuildNode(nodes, level.model->box, depth);
    for (ModelRecord* mesh : level.record->meshes) LinkPiece(*mesh, LinkKind::kLevelMesh, level.entity);
    return true;
}

void Level_ForgetEntityTree() {
    root = nullptr;
    bases = nullptr;
}

RegionNode* Region_Root() { return root; }

void Ent_LinkBSP(ENTITY& entity) {
    if (!root || Ent_Containing(&entity) != &entity) return;
    Ent_UnlinkBSP(entity);
    if (Ent_IsRemoved(entity)) return;
    if (entity.radius == 0) Ent_ComputeRadius(entity);
    if (!(entity.model->flags & kModelPlaced)) {
        Link(entity.link, LinkKind::kEntity, Ent_GetWorldBox(entity));
        bases[Ent_Slot(entity)] = BasisOf(entity);
        if (HasStandardHull(entity) && linked_hulls != CurrentStandardHulls()) hulls_differ = true;
    }
    ForOwnChunks(entity, [&](ModelRecord& chunk) { LinkPiece(chunk, LinkKind::kChunk, &entity); });
}

bool Ent_LinkIsStale(const ENTITY& entity) {
    if (entity.link.kind != LinkKind::kEntity) return false;
    const LinkBasis& basis = bases[Ent_Slot(entity)];
    return basis.hull_class != (entity.eflags & EntState::kOwnHull) || basis.hull_min != entity.hull_min ||
           basis.hull_max != entity.hull_max;
}

void Region_FollowStandardHulls() {
    if (!root || (!hulls_differ && linked_hulls == CurrentStandardHulls())) return;
    linked_hulls = CurrentStandardHulls();
    hulls_differ = false;
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
        if (entity->link.kind == LinkKind::kEntity && HasStandardHull(*entity)) Ent_LinkBSP(*entity);
    }
}

void Ent_UnlinkBSP(ENTITY& entity) {
    Unlink(entity.link);
    ForOwnChunks(entity, [](ModelRecord& chunk) { Unlink(chunk.link); });
}

void Ent_LeaveRegionTree(ENTITY& entity) {
    Ent_UnlinkBSP(entity);
    ForOwnChunks(entity, [](ModelRecord& chunk) { chunk.owner = nullptr; });
}

RegionItem Link_GetEntity(RegionLink& link) {
    if (link.kind == LinkKind::kEntity) {
        ENTITY* entity = HolderOf<ENTITY>(link);
        return {link.kind, entity, entity->model};
    }
    ModelRecord* piece = HolderOf<ModelRecord>(link);
    return {link.kind, piece->owner, piece};
}

void Ent_FindLeaves(ENTITY& entity) {
    uint8_t& count = entity.lighting.leaf_count;
    const LevelRecord* level = Level_State().record;
    if (!level || level->nodes.empty()) count = kLeavesUnknown;
    if (count == kLeavesUnknown) return;
    count = 0;
    ListLeaves(entity, *level, {entity.float_pos + entity.bounds.min, entity.float_pos + entity.bounds.max}, 0);
}

}  // namespace tesmar
