// A scan takes every candidate of its kind in turn and keeps the nearest within the shape. Entity scans call event
// functions on the way, which may remove entities; so the list is taken first, and each entry is read again.
#include "collision/scan/scan.h"

#include <cmath>
#include <optional>
#include <vector>

#include "collision/events.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "formats/level/level_objects.h"
#include "generated/constants/scan_modes.h"
#include "script/run/calls.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"

namespace tesmar {
namespace {

constexpr CollisionMode kKindBits = 0x1C000;
// The best distance before anything is found; Result turns it into 0.
constexpr float kNothingFound = 1000000;
constexpr float kShortest = 0.0001f;
constexpr float kWholeWidth = 359.9f, kWholeHeight = 179.9f;

// Brings an angle into -180 up to just under 180 by counting it in 65536ths of a turn and keeping
// 16 bits, which drops whole turns: 270 degrees is 49152, read as -16384, hence -90.
float FoldAngle(float degrees) {
    const auto turn = static_cast<int16_t>(static_cast<int32_t>(degrees * 65536 / 360));
    return turn * 360.0f / 65536;
}

// Also tries the value a turn higher and lower, because a sector's bounds can run past the half
// turn. A pan of 170 with a width of 40 spans 150 to 190, and a value of -175 lies in it as 185.
bool WithinRange(float value, float low, float high) {
    return (value >= low && value <= high) || (value + 360 >= low && value + 360 <= high) ||
           (value - 360 >= low && value - 360 <= high);
}

/// A cone about a direction, or a sector of pan and tilt.
class ScanShape {
public:
    ScanShape(const ANGLE& angles, const VECTOR& sector) : angles_(Ang_VarToFloat(angles)) {
        width_ = Var_ToFloat(sector.x);
        height_ = Var_ToFloat(sector.y);
        range_ = Var_ToFloat(sector.z);
        // A height of 0 chooses the cone, which needs only an axis, without roll, and a cosine.
        // The width is the full opening, so half of it counts: 90 degrees wide gives the cosine of
        // 45, about 0.707.
        if (height_ == 0) {
            axis_ = Mat_FromAngle(Euler{angles_.pan, angles_.tilt, 0})[0];
            cosine_ = std::cos(width_ / 2 * std::numbers::pi_v<float> / 180);
        } else {
            // Folded so that the single turn WithinRange tries either way is enough.
            angles_.pan = FoldAngle(angles_.pan);
            angles_.tilt = FoldAngle(angles_.tilt);
        }
    }

    float Range() const { return range_; }

    // Expects the length of `offset` as `distance`, and not 0, since the cone divides by it. The
    // quotient is the cosine of the angle to the axis, and a larger cosine means a smaller angle.
    bool Holds(Vec3 offset, float distance) const {
        if (height_ == 0) return Vec_Dot(axis_, offset) / distance >= cosine_;
        float pan = 0, tilt = 0;
        Ang_FromVec(pan, tilt, offset);
        // From these widths and heights on, a sector takes in the whole circle or half circle, and
        // the test of that angle is left out.
        if (width_ < kWholeWidth && !WithinRange(pan, angles_.pan - width_ / 2, angles_.pan + width_ / 2)) return false;
        return height_ >= kWholeHeight || WithinRange(tilt, angles_.tilt - height_ / 2, angles_.tilt + height_ / 2);
    }

private:
    Euler angles_;
    float width_, height_, range_;
    Vec3 axis_ = {};
    float cosine_ = -1;
};

// One scan call's state. A candidate goes through Find, which only tests it, and then Nearest,
// which records it; TARGET and the like are written only if Nearest agrees, so they end up
// describing the nearest.
class Scan {
public:
    Scan(const VECTOR& position, const ANGLE& angles, const VECTOR& sector, CollisionMode mode)
        : origin_(Vec_VarToFloat(position)), shape_(angles, sector), mode_(mode) {}

    /// The distance, if the point lies in the scan.
    std::optional<float> Find(Vec3 point, float limit = INFINITY) const {
        const Vec3 offset = point - origin_;
        // A point at the origin itself would otherwise make Holds divide by zero.
        const float distance = std::max(Vec_Length(offset), kShortest);
        if (distance > shape_.Range() || distance > limit || !shape_.Holds(offset, distance)) return std::nullopt;
        return distance;
    }
    bool Nearest(float distance) {
        // Equal distances pass, so of two candidates equally far away the later one wins.
        if (distance > best_) return false;
        best_ = distance;
        return true;
    }
    var Result() const { return best_ > kNothingFound - 1 ? 0 : Var_FromFloat(best_); }

    void Entities();
    void Positions(const LevelRecord& level);
    void Lights(const LevelRecord& level);
    void Paths(LevelRecord& level);
    void Nodes(LevelRecord& level);

private:
    bool Skips(const ENTITY& entity, const ENTITY* me, const ENTITY* you) const;

    const Vec3 origin_;
    const ScanShape shape_;
    const CollisionMode mode_;
    float best_ = kNothingFound;
};

// Each mode bit can only exclude more, so IGNORE_FLAG2 and kOnlyFlag2 together leave no entity.
// `me` and `you` are those from before the scan, as events may change the globals.
bool Scan::Skips(const ENTITY& entity, const ENTITY* me, const ENTITY* you) const {
    if ((mode_ & SCAN_LIMIT) && !(entity.emask & EntEvent::ENABLE_SCAN)) return true;
    if ((mode_ & IGNORE_ME) && &entity == me) return true;
    if ((mode_ & IGNORE_YOU) && &entity == you) return true;
    if ((mode_ & IGNORE_FLAG2) && (entity.flags & kEntityFlag2)) return true;
    if ((mode_ & kOnlyFlag2) && !(entity.flags & kEntityFlag2)) return true;
    return (mode_ & IGNORE_PASSABLE) && (entity.flags & EntFlag::PASSABLE);
}

void Scan::Entities() {
    // IGNORE_YOU means the `you` of the caller, which the scan clears.
    const EntityRef scanner(engine.me), ignored(engine.you);
    engine.you = nullptr;
    std::vector<EntityRef> candidates;
    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) candidates.emplace_back(entity);
    std::optional<Vec3> nearest;
    for (const EntityRef& candidate : candidates) {
        // Null if an event of an earlier candidate has removed this one.
        const ENTITY* entity = candidate.Get();
        if (!entity || Skips(*entity, scanner.Get(), ignored.Get())) continue;
        // Copied before the events, so that TARGET and the distance still agree if a handler moves
        // the entity.
        const Vec3 position = Vec_VarToFloat(entity->pos);
        const auto distance = Find(position);
        if (!distance) continue;
        const var found = Var_FromFloat(*distance);
        ev::result = found;
        Collide_SendEvent(scanner, EntEvent::ENABLE_DETECT, EVENT_DETECT, candidate);
        // Set again because the detect handler may have changed it. TARGET is set only now, so the
        // detect event still sees its earlier value.
        ev::result = found;
        *ev::target = Vec_FloatToVar(position);
        Collide_SendEvent(candidate, 0, EVENT_SCAN, scanner);
        // The entity's own event may have removed it. The reference is tested before Nearest, or a
        // removed entity would shorten the best distance and hide others.
        if (candidate && Nearest(*distance)) {
            nearest = position;
            engine.you = candidate.Get();
        }
    }
    // Each scan event saw TARGET at its own entity; afterwards it belongs to the one that the scan returns.
    if (nearest) *ev::target = Vec_FloatToVar(*nearest);
}

void Scan::Positions(const LevelRecord& level) {
    for (const LevelCamera& camera : level.cameras) {
        const auto distance = Find(camera.position);
        if (distance && Nearest(*distance)) *ev::target = Vec_FloatToVar(camera.position);
    }
}

void Scan::Lights(const LevelRecord& level) {
    for (const LevelLight& light : level.lights) {
        // With SCAN_LIMIT a light must also reach the scan's origin: one with a range of 300 at a
        // distance of 400 is passed over even if the scan's range is 1000.
        const auto distance = Find(light.position, (mode_ & SCAN_LIMIT) ? light.range : INFINITY);
        if (!distance || !Nearest(*distance)) continue;
        *ev::target = Vec_FloatToVar(light.position);
        *ev::tex_color = {Var_FromFloat(light.blue), Var_FromFloat(light.green), Var_FromFloat(light.red)};
    }
}

// A path is judged by its first node alone. The scanning entity is put on each nearer path in turn
// and so ends on the nearest; if none is found, it keeps its path.
void Scan::Paths(LevelRecord& level) {
    for (const LevelPath& path : level.paths) {
        if (path.nodes.empty()) continue;
        const auto distance = Find(Vec_VarToFloat(path.nodes[0]));
        if (!distance || !Nearest(*distance)) continue;
        *ev::target = path.nodes[0];
        if (ENTITY* me = EntityRef(engine.me).Get()) me->path = path.id;
    }
}

// Unlike the other scans, notes the distance in every node within the shape, not just the nearest,
// and leaves TARGET alone. An entity on a path sees only that path's nodes; without one, all paths
// count.
void Scan::Nodes(LevelRecord& level) {
    const ENTITY* me = EntityRef(engine.me).Get();
    for (PathNodeEntry& node : level.path_nodes) {
        if (me && me->path && node.path->id != me->path) continue;
        const auto distance = Find(Vec_VarToFloat(*node.position));
        if (!distance) continue;
        node.distance = Var_FromFloat(*distance);
        Nearest(*distance);
    }
}

}  // namespace

var Scan_Entities(const VECTOR& position, const ANGLE& angles, const VECTOR& sector, CollisionMode mode) {
    if (!Api_CheckLevelCall()) return 0;
    LevelRecord* level = Level_State().record;
    Scan scan(position, angles, sector, mode);
    // The kind is one value in a field of three bits, not a set of flags, so a call scans for one
    // kind. An unknown kind finds nothing and gives 0.
    switch (mode & kKindBits) {
        case SCAN_ENTS: scan.Entities(); break;
        case SCAN_PATHS:
            if (level) scan.Paths(*level);
            break;
        case SCAN_NODES:
            if (level) scan.Nodes(*level);
            break;
        case SCAN_POS:
            if (level) scan.Positions(*level);
            break;
        case SCAN_LIGHTS:
            if (level) scan.Lights(*level);
            break;
        default: break;
    }
    // Written last, since event handlers may have left something else in `result`.
    ev::result = scan.Result();
    return ev::result;
}

}  // namespace tesmar
