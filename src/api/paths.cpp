// Script functions for the path that an entity follows.
#include "generated/api/paths.h"

#include <algorithm>

#include "api/arguments.h"
#include "api/model_arguments.h"
#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/strings.h"
#include "world/path/path.h"

namespace tesmar::api {
namespace {

// Lets scripts choose, walk, read and change the path of an entity; the upper-case functions do so
// for engine.me. PathArg, NodeArg and EdgeArg turn arguments into a path or edge, and on null the
// callers return 0 or null. Nodes count from 1 for scripts, with 0 for none, so the arrays are
// read at one less. Functions that write nodes or edges finish with Path_MarkChanged.
LevelPath* PathArg(const ENTITY* entity) { return IsEntityArg(entity) ? Path_Of(*entity) : nullptr; }

// A null path counts as 0 nodes, so results of Path_Set and Path_Next can be passed in directly.
var NodeCount(const LevelPath* path) { return path ? Var_FromInt(std::ssize(path->nodes)) : 0; }

/// The path, if the arguments name one of its nodes.
LevelPath* NodeArg(const ENTITY* entity, var node, const VECTOR* position, const var* skills) {
    LevelPath* path = PathArg(entity);
    // Position and skills may each be null when a script wants only the other. The node test keeps
    // the callers' index, number minus 1, within the path.
    return path && ValidOrNull(position, skills) && Path_HasNode(*path, Var_ToInt(node)) ? path : nullptr;
}

PathEdge* EdgeArg(const ENTITY* entity, var node, var edge, const var* info) {
    const LevelPath* path = PathArg(entity);
    return path && ValidPointers(info) ? Path_EdgeAt(*path, Var_ToInt(node), Var_ToInt(edge)) : nullptr;
}

var Step(VECTOR* position, bool back) {
    const LevelPath* path = ValidPointers(position) ? PathArg(engine.me) : nullptr;
    const int node = path ? Path_StepNode(*path, *position, back) : 0;
    // Node 3 copies nodes[2]; with node 0 there was no path or no step, and the position stays.
    if (node != 0) *position = path->nodes[node - 1];
    return Var_FromInt(node);
}

}  // namespace

var path_set(ENTITY* entity, const void* name) {
    if (!IsEntityArg(entity)) return 0;
    const std::string_view text = Str_View(Str_ArgOrNull(name));
    if (!text.empty()) return NodeCount(Path_Set(entity, text));
    // A name without text resets the entity's path instead of looking one up.
    entity->path = 0;
    return 0;
}

var path_next(ENTITY* entity) { return IsEntityArg(entity) ? NodeCount(Path_Next(*entity)) : 0; }

var path_nextnode(ENTITY* entity, var node, var edge) {
    const LevelPath* path = PathArg(entity);
    return path ? Var_FromInt(Path_NextNode(*path, Var_ToInt(node), Var_ToInt(edge))) : 0;
}

var path_getnode(ENTITY* entity, var node, VECTOR* position, var* skills) {
    const LevelPath* path = NodeArg(entity, node, position, skills);
    if (!path) return 0;
    if (position) *position = path->nodes[Var_ToInt(node) - 1];
    // Copies the node's whole set of skills, so the script's array needs room for as many values
    // as PathSkills has.
    if (skills) std::ranges::copy(path->skills[Var_ToInt(node) - 1], skills);
    return node;
}

var path_setnode(ENTITY* entity, var node, VECTOR* position, var* skills) {
    LevelPath* path = NodeArg(entity, node, position, skills);
    if (!path) return 0;
    if (position) path->nodes[Var_ToInt(node) - 1] = *position;
    if (skills) std::copy_n(skills, PathSkills().size(), path->skills[Var_ToInt(node) - 1].begin());
    Path_MarkChanged();
    return node;
}

var* path_getedge(ENTITY* entity, var node, var edge, var* info) {
    const PathEdge* found = EdgeArg(entity, node, edge, info);
    if (!found) return nullptr;
    // The script sees a length without its sign: a stored -200 reads as 200. Three values are
    // written to info.
    std::ranges::copy(std::array{Int_Abs(found->length), found->values[1], found->values[2]}, info);
    return info;
}

var* path_setedge(ENTITY* entity, var node, var edge, var* info) {
    PathEdge* found = EdgeArg(entity, node, edge, info);
    if (!found) return nullptr;
    // A length of 0 keeps the stored one, so {0, 5, 7} changes only the other two values.
    if (info[0] != 0) found->length = info[0];
    found->values[1] = info[1];
    found->values[2] = info[2];
    Path_MarkChanged();
    return info;
}

var path_length(ENTITY* entity) {
    LevelPath* path = PathArg(entity);
    return path ? Path_Length(*path) : 0;
}

var path_spline(ENTITY* entity, VECTOR* position, var distance) {
    const LevelPath* path = PathArg(entity);
    const auto point = path && ValidPointers(position) ? Path_Spline(*path, distance) : std::nullopt;
    // Position is written only when a point was found.
    if (!point) return 0;
    *position = point->position;
    return Var_FromInt(point->node);
}

var path_scanpath(ENTITY* entity, VECTOR* position, ANGLE* angles, VECTOR* sector) {
    if (!IsEntityArg(entity) || !ValidPointers(position, angles, sector)) return 0;
    return Var_FromInt(Path_ScanPath(*entity, *position, *angles, *sector));
}

var path_scan(ENTITY* entity, VECTOR* position, ANGLE* angles, VECTOR* sector) {
    if (!IsEntityArg(entity) || !ValidPointers(position, angles, sector)) return 0;
    // The path is reset only after the checks, so bad arguments leave the entity on its path.
    entity->path = 0;
    return path_scanpath(entity, position, angles, sector);
}

var path_scannode(ENTITY* entity, var place) {
    return IsEntityArg(entity) ? Var_FromInt(Path_ScanNode(*entity, Var_ToInt(place))) : 0;
}

var ENT_PATH(STRING* name) {
    // Without a current entity the call still goes on to Path_Set, with null; an engine.me that is
    // set must be an entity.
    if (!ValidArguments(Str_IsString(name)) || (engine.me && !IsEntityArg(engine.me))) return 0;
    return NodeCount(Path_Set(engine.me, Str_View(name->text)));
}

var ENT_WAYPOINT(VECTOR* position, var node) {
    const LevelPath* path = ValidPointers(position) ? PathArg(engine.me) : nullptr;
    // With 4 nodes, number 9 gives node 4, and 0 or -2 gives node 1. An empty path is skipped,
    // since clamp needs an upper bound of at least 1 here.
    if (path && !path->nodes.empty())
        *position = path->nodes[std::clamp<int>(Var_ToInt(node), 1, std::ssize(path->nodes)) - 1];
    // The answer is the size of the path, not the number of the node that was used.
    return NodeCount(path);
}

var ENT_NEXTPOINT(VECTOR* position) { return Step(position, false); }

var ENT_PREVPOINT(VECTOR* position) { return Step(position, true); }

var ENT_NEXTPATH() { return path_next(engine.me); }

}  // namespace tesmar::api
