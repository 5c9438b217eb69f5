// Finds paths, walks and measures them, and keeps their changes in saved games.
#include "world/path/path.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "world/level/level.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Works on the paths of the current level, and on an empty list while there is no level record.
// Nodes are numbered from 1 towards the caller but from 0 in the arrays, and a node number of 0
// means none. An entity keeps only the id of its path, which Path_Set, Path_Next and the scans
// assign. Path_ScanPath has to run before Path_ScanNode, since it finds and sorts the nodes that
// the latter picks from. Path_Save writes the paths only once Path_MarkChanged was called.
std::span<LevelPath> Paths() { return Level_State().record ? Level_State().record->paths : std::span<LevelPath>(); }

/// Node `index`, from 0, of the path taken as a closed loop.
Vec3 LoopPoint(const LevelPath& path, size_t index) { return Vec_VarToFloat(path.nodes[index % path.nodes.size()]); }

float SegmentLength(const LevelPath& path, size_t from) {
    // LoopPoint wraps the index, so with 4 nodes segment 3 leads from the last node back to the
    // first.
    return Vec_Distance(LoopPoint(path, from), LoopPoint(path, from + 1));
}

/// The curve from `b` to `c` that leaves and arrives parallel to the lines between their neighbours.
Vec3 CatmullRom(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float t) {
    // At t = 0 the result is `b` and at t = 1 it is `c`, so neighbouring pieces meet at the nodes.
    return b + 0.5f * t * ((c - a) + t * ((2 * a - 5 * b + 4 * c - d) + t * (3 * (b - c) + d - a)));
}

size_t SavedSize() {
    // The size field counts itself, which is why Path_Read takes it off again before it skips the
    // data.
    size_t size = sizeof(uint32_t);
    for (const LevelPath& path : Paths())
        size += path.nodes.size_bytes() + path.skills.size_bytes() + path.edges.size_bytes();
    return size;
}

// The reader is passed by value, so this look ahead leaves Path_Read's own position at the start
// of the data.
bool HasValidEdges(ByteReader saved) {
    for (const LevelPath& path : Paths()) {
        // The steps come from the arrays of the loaded level, so the saved size must have been
        // compared with SavedSize before.
        saved.Skip(path.nodes.size_bytes() + path.skills.size_bytes());
        for (const PathEdge& edge : saved.Array<PathEdge>(path.edges.size())) {
            if (!Path_HasNode(path, edge.from) || !Path_HasNode(path, edge.to)) return false;
        }
    }
    return saved.Ok();
}

}  // namespace

LevelPath* Path_ForId(uint32_t id) {
    const std::span<LevelPath> paths = Paths();
    // The binary search needs the paths in ascending order of their ids. It finds the first id
    // that is not smaller, which must still be compared.
    const auto found = std::ranges::lower_bound(paths, id, {}, &LevelPath::id);
    return found != paths.end() && found->id == id ? &*found : nullptr;
}

LevelPath* Path_Set(ENTITY* entity, std::string_view name) {
    for (LevelPath& path : Paths()) {
        // An empty name matches any path, so the level's first one is taken.
        if (!name.empty() && !Str_EqualNoCase(path.name, name)) continue;
        if (!path.nodes.empty()) *ev::target = path.nodes.front();
        if (entity) entity->path = path.id;
        return &path;
    }
    return nullptr;
}

LevelPath* Path_Next(ENTITY& entity) {
    const std::span<LevelPath> paths = Paths();
    if (paths.empty()) return nullptr;
    LevelPath* path = Path_Of(entity);
    // Goes round in a circle: after the last path, or for an entity without one, comes the first.
    path = path && path != &paths.back() ? path + 1 : &paths.front();
    entity.path = path->id;
    return path;
}

int Path_StepNode(const LevelPath& path, const VECTOR& position, bool back) {
    const int count = std::ssize(path.nodes);
    // Finds a node only if the position equals it exactly. The index counts from 0 and the results
    // from 1, so index itself is already the number of the node before.
    const int index = std::ranges::find(path.nodes, position) - path.nodes.begin();
    if (back) return index == 0 ? count : index;
    // With 5 nodes, node 3 has index 2 and leads to 4, while node 5 has index 4 and leads to 1. A
    // position that is no node also gives 1, and a path without nodes gives 0.
    return index + 2 > count ? std::min(count, 1) : index + 2;
}

PathEdge* Path_EdgeAt(const LevelPath& path, int node, int k) {
    if (k < 1) return nullptr;
    for (PathEdge& edge : path.edges) {
        // A negative length marks an edge that can be walked both ways, so it counts at its far
        // end too. `k` goes down only for edges that can be left from this node.
        if ((edge.from == node || (edge.to == node && edge.length < 0)) && --k == 0) return &edge;
    }
    return nullptr;
}

int Path_NextNode(const LevelPath& path, int node, int k) {
    const PathEdge* edge = Path_EdgeAt(path, node, k);
    // An edge found through its far end is walked backwards, so its start is the next node.
    return !edge ? 0 : edge->from == node ? edge->to : edge->from;
}

void Path_MarkChanged() { Level_State().record->paths_changed = true; }

var Path_Length(LevelPath& path) {
    double sum = 0;
    for (PathEdge& edge : path.edges) {
        const float length = Vec_Distance(LoopPoint(path, edge.from - 1), LoopPoint(path, edge.to - 1));
        // The sign is kept as the mark for both ways: an edge stored as -30 whose nodes are now 50
        // apart becomes -50 and adds 50 to the sum.
        edge.length = Var_FromFloat(edge.length < 0 ? -length : length);
        sum += length;
    }
    return Var_FromFloat(sum);
}

std::optional<PathPoint> Path_Spline(const LevelPath& path, var distance) {
    const size_t count = path.nodes.size();
    double total = 0;
    // Distances follow the straight lines between the nodes and include the way back to the first,
    // not the length of the curve.
    for (size_t i = 0; i < count; ++i) total += SegmentLength(path, i);
    // Covers a path with no nodes, with one, or with all in one place, and so keeps the division
    // below from dividing by zero.
    if (total == 0) return std::nullopt;

    double wanted = Var_ToDouble(distance);
    // Wraps the distance into the loop. With a total of 100, 250 becomes 50 and -30 becomes 70,
    // while exactly 100 stays and gives the end of the last segment.
    if (wanted < 0 || wanted > total) wanted -= std::floor(wanted / total) * total;
    double covered = 0;
    for (size_t i = 0; i < count; ++i) {
        const float length = SegmentLength(path, i);
        covered += length;
        // Segments without length are passed over, as the next line divides by it. The minimum
        // makes sure that a distance rounded to just above the total still finds the last segment.
        if (length == 0 || covered < std::min(wanted, total)) continue;
        // If a segment of 40 ends at 100 and 70 is wanted, t is 1 - 30 / 40 = 0.25.
        const auto t = static_cast<float>(1 - (covered - wanted) / length);
        const Vec3 point = CatmullRom(LoopPoint(path, i + count - 1), LoopPoint(path, i), LoopPoint(path, i + 1),
                                      LoopPoint(path, i + 2), t);
        return PathPoint{Vec_FloatToVar(point), static_cast<int>(i + 1)};
    }
    return std::nullopt;
}

int Path_ScanPath(ENTITY& entity, const VECTOR& position, const ANGLE& angles, const VECTOR& range) {
    if (Paths().empty()) return 0;
    const std::span<PathNodeEntry> nodes = Level_State().record->path_nodes;
    // Distances left from an earlier scan would otherwise count as hits of this one.
    for (PathNodeEntry& node : nodes) node.distance = kNodeOutOfRange;

    // The scan runs with the entity as the engine's current one, and the caller's is put back
    // right after it.
    ENTITY* const caller = std::exchange(engine.me, &entity);
    const var found = world_hooks.collision.scan_path_nodes(position, angles, range);
    engine.me = caller;
    if (found == 0) return 0;
    // The list itself is put in order, nearest first, so later calls of Path_ScanNode can ask for
    // the second or third node. Equal distances keep their order.
    std::ranges::stable_sort(nodes, {}, &PathNodeEntry::distance);
    return Path_ScanNode(entity, 0);
}

int Path_ScanNode(ENTITY& entity, int n) {
    if (Paths().empty()) return 0;
    const std::span<PathNodeEntry> nodes = Level_State().record->path_nodes;
    if (n < 0 || n >= std::ssize(nodes) || nodes[n].distance == kNodeOutOfRange) return 0;
    entity.path = nodes[n].path->id;
    return nodes[n].number;
}

void Path_Save(ByteWriter& out) {
    // A size of 0 stands for unchanged paths, and Path_Read then leaves the level's own as they
    // are.
    if (Paths().empty() || !Level_State().record->paths_changed) return out.U32(0);
    out.U32(SavedSize());
    for (const LevelPath& path : Paths()) {
        out.Array(path.nodes);
        out.Array(path.skills);
        out.Array(path.edges);
    }
}

bool Path_Read(ByteReader& in, PathPass pass) {
    const uint32_t size = in.U32();
    if (size == 0) return in.Ok();
    // All checks come before the first write, so rejected data leaves the paths untouched. The
    // size is compared before the edges, because HasValidEdges steps through the data by the
    // level's own counts.
    if (pass != PathPass::kSkip && (Paths().empty() || size != SavedSize() || !HasValidEdges(in))) return false;
    if (pass != PathPass::kRestore) {
        in.Skip(size - sizeof size);
        return in.Ok();
    }
    for (const LevelPath& path : Paths()) {
        // The data goes straight into the existing arrays, so a saved game can change their
        // contents but not their lengths.
        in.ReadInto(path.nodes.data(), path.nodes.size_bytes());
        in.ReadInto(path.skills.data(), path.skills.size_bytes());
        in.ReadInto(path.edges.data(), path.edges.size_bytes());
    }
    // Restored paths differ from the level file, so the next save has to write them again.
    Path_MarkChanged();
    return true;
}

}  // namespace tesmar
