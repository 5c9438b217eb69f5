// The paths of the current level: graphs of nodes that entities follow. Nodes and edges are counted from 1.
#pragma once

#include <optional>
#include <string_view>

#include "base/bytes.h"
#include "world/entity/entity.h"
#include "world/level/level_record.h"

namespace tesmar {

/// The path with this id, or null.
LevelPath* Path_ForId(uint32_t id);

/// The path that the entity follows, or null.
inline LevelPath* Path_Of(const ENTITY& entity) { return Path_ForId(entity.path); }

/// Puts the entity, if one is given, on the first path of that name, or for an empty name on the level's first, and
/// sets TARGET to its first node. Null, and no change, if there is none.
LevelPath* Path_Set(ENTITY* entity, std::string_view name);

/// Puts the entity on the path after its own; after the last, or without one, on the first.
LevelPath* Path_Next(ENTITY& entity);

/// Whether the path has a node of that number.
inline bool Path_HasNode(const LevelPath& path, int node) { return node >= 1 && node <= std::ssize(path.nodes); }

/// The node after or before the one that lies exactly at `position`, round the ends; if none lies there, the first or
/// the last. 0 for a path without nodes.
int Path_StepNode(const LevelPath& path, const VECTOR& position, bool back);

/// The `k`th edge by which one can leave the node, or null.
PathEdge* Path_EdgeAt(const LevelPath& path, int node, int k);

/// The node at the other end of that edge, or 0.
int Path_NextNode(const LevelPath& path, int node, int k);

/// Notes that a script has changed a node or an edge, so that saved games hold the paths from now on.
void Path_MarkChanged();

/// Measures every edge anew, and returns the sum.
var Path_Length(LevelPath& path);

struct PathPoint {
    VECTOR position;
    int node;  ///< The last one passed.
};

/// The point at a distance along the closed curve through the nodes, in their order. Nothing if it has no length.
std::optional<PathPoint> Path_Spline(const LevelPath& path, var distance);

/// Scans for nodes as c_scan does for the entity, puts it on the path of the nearest, and returns that node, or 0.
int Path_ScanPath(ENTITY& entity, const VECTOR& position, const ANGLE& angles, const VECTOR& range);

/// The same for the node at place `n`, from 0, among those that the last scan found.
int Path_ScanNode(ENTITY& entity, int n);

/// Writes the path section of a saved game: nothing but a size of 0 unless the paths were changed.
void Path_Save(ByteWriter& out);

/// What Path_Read does with the path section of a saved game.
enum class PathPass {
    kSkip,   ///< reads past it unchecked: the level that it belongs to is not there yet
    kCheck,  ///< reads it as a restore would, changing nothing
    kRestore,
};

/// Reads that section. False, and no change, if it is too short or, unless skipped, does not fit the level's paths.
bool Path_Read(ByteReader& in, PathPass pass);

}  // namespace tesmar
