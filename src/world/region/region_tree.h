// The region tree, through which collision, lights and decals find what is near a place.
//
// It halves the level's ground plan again and again. An entity hangs in the deepest node whose region holds all of its
// box; so do the chunks of a terrain, each for itself, and the meshes of the level.
#pragma once

#include "base/vec.h"
#include "world/region/region_link.h"

namespace tesmar {

struct ENTITY;
struct ModelRecord;

struct RegionNode {
    int axis;  ///< 0 or 1; meaningless in a node without children.
    float split;
    RegionNode* high;  ///< The half from `split` upward; null in a leaf.
    RegionNode* low;
    RegionLink links;  ///< The head of the list of what hangs here, newest first.
};

/// What a link belongs to. The entity of a level mesh is the level entity.
struct RegionItem {
    LinkKind kind;
    ENTITY* entity;
    ModelRecord* model;  ///< The entity's model, or the chunk, or the level mesh.
};

/// Builds the tree for the current level, in the level arena, and links the level's meshes. False without room.
bool Level_BuildEntityTree();

/// Forgets the tree, whose level has ended.
void Level_ForgetEntityTree();

/// The root; null without a level.
RegionNode* Region_Root();

/// Hangs the entity, or each chunk of its terrain, where it now belongs. Entities outside the pool are never linked.
void Ent_LinkBSP(ENTITY& entity);

/// Whether the entity's hull flags or its own box have changed since it was linked, so that its link may no longer hold
/// the hull that collision meets.
bool Ent_LinkIsStale(const ENTITY& entity);

/// Links anew every entity that is met as a standard hull, if a script has changed the standard hulls since they were
/// linked. Once a frame, before the entities are placed.
void Region_FollowStandardHulls();

/// Takes the entity and its chunks out of the tree.
void Ent_UnlinkBSP(ENTITY& entity);

/// Ent_UnlinkBSP for good: the chunks of its terrain are free for the next entity that shows it.
void Ent_LeaveRegionTree(ENTITY& entity);

/// What holds this link.
RegionItem Link_GetEntity(RegionLink& link);

/// Calls `visit(RegionItem)` for everything in the nodes that `box` reaches: candidates, whose own boxes are still to
/// be tested. Nothing may be linked or unlinked meanwhile, so collect first if scripts are to run.
template <class Visit>
void Region_ForEach(const Box& box, Visit&& visit, RegionNode* node = Region_Root()) {
    while (node) {
        for (RegionLink* link = node->links.next; link != &node->links; link = link->next) visit(Link_GetEntity(*link));
        if (!node->high) return;
        if (box.max[node->axis] > node->split) Region_ForEach(box, visit, node->high);
        node = box.min[node->axis] < node->split ? node->low : nullptr;
    }
}

/// Lists the BSP leaves that the entity's bounds touch. A count of kLeavesUnknown stays until Ent_CommitState.
void Ent_FindLeaves(ENTITY& entity);

}  // namespace tesmar
