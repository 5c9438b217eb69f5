// The level is traced through the clip hull of the mover's size; every entity whose box the way reaches is traced too,
// a map through its own hulls, a terrain through its triangles, anything else as its box grown by the mover's.
#include "collision/bsp/bsp_world.h"

#include <unordered_set>

#include "collision/query/probe.h"
#include "collision/query/surface.h"
#include "collision/results.h"
#include "collision/shapes/container.h"
#include "collision/shapes/map_shape.h"
#include "collision/shapes/terrain_shape.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/hit_info.h"
#include "formats/level/level_tree.h"
#include "script/run/calls.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"
#include "world/model/model_record.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

// Finds the first thing that a point or a box meets between two points, and tells entities when
// something comes into trigger range. Bsp_TraceWorld traces the level first; an EntityPass then
// gathers the entities near the way and lets each one replace the best hit if it is met sooner or
// holds the start. Movement, script traces and trigger checks share this path, and the kind in the
// query decides who is skipped and which events go out. Trigger events can run script during the
// pass, so candidates are kept as EntityRef. Bsp_Trace finally turns the hit into engine variables
// and sends the shot event.
constexpr float kClearance = 1.0f / 32;
constexpr float kPassMargin = 1;
constexpr int kHullNarrow = 1, kHullFat = 2;
constexpr float kMapHullInset = 32, kMapHullInsetZ = 16;
constexpr uint32_t kMapModels = kModelLevel | kModelLevelMesh;
/// What a candidate's trace adds to the best one's flags when it is taken.
constexpr uint32_t kMergedFlags = kTraceSolidFlags | kTraceInSolid | kTracePassableFlags | kTraceIntoPassable;

bool IsMap(const ENTITY& entity) { return Model_Level(entity.model) != nullptr; }

/// The box by which the entity is met. Boxes do not turn, so one that is turned at all stands for the cube that holds
/// the entity at any angle: its bounding radius on every side.
Box WorldBox(const ENTITY& entity) {
    const Vec3 position = Vec_VarToFloat(entity.pos);
    if (entity.angle == ANGLE{})
        return {position + Vec_VarToFloat(entity.hull_min), position + Vec_VarToFloat(entity.hull_max)};
    const Vec3 reach = {entity.radius, entity.radius, entity.radius};
    return {position - reach, position + reach};
}

// The way is taken into the map's own axes, traced there, and the result brought back. The
// fraction needs no change, since turning and shifting keep proportions, but the plane's distance
// does and is worked out anew from the world normal and end.
HullTrace TraceMap(const BspQuery& query, const ENTITY& map, Vec3 start, Vec3 end) {
    const LevelHull& hull = Bsp_HullFor(*Model_Level(map.model), query.sized_by.Get(), query.use_box);
    const GeomPose pose = {Vec_VarToFloat(map.pos), Mat_FromAngle(map.angle)};
    HullTrace trace = Hull_Trace(hull, pose.ToLocal(start), pose.ToLocal(end), query.mode & IGNORE_PASSABLE);
    trace.end = pose.ToWorld(trace.end);
    trace.plane.normal = Vec_MulMat(trace.plane.normal, pose.axes);
    trace.plane.distance = Vec_Dot(trace.plane.normal, trace.end);
    return trace;
}

HullTrace TraceTerrain(const BspQuery& query, const ENTITY& terrain, Vec3 start, Vec3 end) {
    HullTrace trace;
    trace.end = end;
    trace.flags = kTraceOpenLeaf;
    const ModelTerrain* shape = terrain.shape ? Shape_AsTerrain(terrain.shape->GetPolygonShape()) : nullptr;
    if (!shape) return trace;
    // A box meets the ground with the bottom of its hull: for a NARROW or FAT one, the hull that the level's own
    // hulls were made for.
    const ENTITY* sized_by = query.sized_by.Get();
    // Only the height is shifted: with a hull bottom at -32, a way at height 100 is probed at 68.
    // The ground is thus met by one ray below the origin, not by the whole box.
    const Vec3 feet = {0, 0, query.use_box && sized_by ? Collide_EntityHull(*sized_by).min.z : 0};
    Probe probe;
    probe.start = start + feet;
    probe.end = end + feet;
    probe.length = Vec_Distance(start, end);
    probe.direction = Vec_NormalizeUnit(end - start);
    probe.bounds = {Vec_Min(probe.start, probe.end), Vec_Max(probe.start, probe.end)};
    std::vector<CollContact> contacts;
    for (int tile : shape->GetTilesInBox(probe.bounds)) {
        if (const auto mesh = shape->GetTile(tile)) Probe_GatherMesh(probe, *mesh, {contacts, {}, false});
    }
    for (const CollContact& contact : contacts) {
        // Faces seen from behind do not stop the way. The test for length also keeps a way of no
        // length from being divided by below.
        if (Vec_Dot(contact.normal, probe.direction) >= 0 || probe.length <= 0) continue;
        // Stops 1/32 short of the ground: a contact at 10 on a way of 100 gives about 0.0997.
        // Contacts nearer than that give 0 rather than a step backwards.
        const float fraction = std::max((contact.distance - kClearance) / probe.length, 0.0f);
        if (fraction >= trace.fraction) continue;
        trace.fraction = fraction;
        trace.end = start + (end - start) * fraction;
        // The end is that of the mover's origin, so the plane is laid through the origin and not
        // through the ground at its feet.
        trace.plane = {contact.normal, Vec_Dot(contact.normal, trace.end)};
        trace.flags |= kTraceInSolid;
    }
    return trace;
}

HullTrace TraceEntity(const BspQuery& query, const ENTITY& entity, Vec3 start, Vec3 end) {
    if (IsMap(entity)) return TraceMap(query, entity, start, end);
    if (entity.model->flags & kModelTerrain) return TraceTerrain(query, entity, start, end);
    const Box box = WorldBox(entity);
    // Growing the box by the mover's lets the mover be traced as a point. A mover from -16 to 16
    // against a box from 100 to 132 gives 84 to 148: its origin is stopped at 84, where its face
    // touches 100.
    return Box_Trace({box.min - query.box.max, box.max - query.box.min}, start, end);
}

/// The surface of the map's face under a point of the world, from the leaf that holds the point.
std::optional<SurfaceDetails> MapSurfaceAt(const ENTITY& map, Vec3 point) {
    const LevelRecord* level = Model_Level(map.model);
    if (!level) return std::nullopt;
    const GeomPose pose = {Vec_VarToFloat(map.pos), Mat_FromAngle(map.angle)};
    const Vec3 local = pose.ToLocal(point);
    const BspLeaf* leaf = Map_FindLeaf(*level, local);
    const auto texel = leaf ? Map_SurfaceAt(*level, *leaf, local) : std::nullopt;
    return texel ? std::optional(Face_LightmapSurface(*level, *texel)) : std::nullopt;
}

class EntityPass {
public:
    EntityPass(const BspQuery& query, Vec3 start, Vec3 end, BspHit& best)
        : query_(query), start_(start), end_(end), best_(best) {
        sweep_ = {Vec_Min(start, end) + query.box.min, Vec_Max(start, end) + query.box.max};
        const Vec3 margin = {kPassMargin, kPassMargin, kPassMargin};
        // The margin takes in entities that the way just touches. A way from 0 to 100 with a box
        // of 16 on either side searches from -17 to 117.
        sweep_ = {sweep_.min - margin, sweep_.max + margin};
        const ENTITY* mover = query.mover.Get();
        if (query.kind == BspQueryKind::kTrigger) {
            // The box about the mover is its trigger range: whatever it reaches is to be told.
            trigger_ = sweep_;
        } else if (mover && mover->trigger_range > 0) {
            const float range = Var_ToFloat(mover->trigger_range);
            // Centred on the end of the requested way, even if the trace turns out to be blocked
            // before it.
            trigger_ = Box{end - Vec3{range, range, range}, end + Vec3{range, range, range}};
        }
    }

    void Run() {
        std::vector<EntityRef> candidates;
        std::unordered_set<const ENTITY*> seen;
        Region_ForEach(sweep_, [&](const RegionItem& item) {
            // The same entity may be listed more than once, and a second test could send its
            // trigger event twice.
            if (item.kind == LinkKind::kLevelMesh || !item.entity || !seen.insert(item.entity).second) return;
            candidates.emplace_back(item.entity);
        });
        // Testing waits until the search is over, because event functions may move or remove
        // entities while the region tree is being walked.
        for (const EntityRef& candidate : candidates) Test(candidate);
    }

    const Box& Sweep() const { return sweep_; }

private:
    bool Skips(const ENTITY& entity) const;
    void SendTrigger(const EntityRef& candidate);
    void Test(const EntityRef& candidate);

    // Held by reference, like the best hit, so an EntityPass must not outlive the call that made
    // it.
    const BspQuery& query_;
    const Vec3 start_, end_;
    BspHit& best_;
    Box sweep_;
    std::optional<Box> trigger_;
};

bool EntityPass::Skips(const ENTITY& entity) const {
    const CollisionMode mode = query_.mode;
    const ENTITY* me = EntityRef(engine.me).Get();
    const uint32_t model = entity.model->flags;
    if (query_.kind == BspQueryKind::kMove && entity.move_stamp == query_.move_stamp) return true;
    // Applies to script traces alone; in a movement, FlyMove weighs IGNORE_PUSH itself after the
    // hit.
    if (query_.kind == BspQueryKind::kTrace && (mode & IGNORE_PUSH) && me && entity.push < me->push) return true;
    if ((mode & IGNORE_FLAG2) && (entity.flags & kEntityFlag2)) return true;
    if ((mode & IGNORE_YOU) && &entity == engine.you) return true;
    const bool passable = entity.flags & EntFlag::PASSABLE;
    if ((mode & IGNORE_PASSABLE) && passable) return true;
    if ((mode & kIgnoreInvisible) && (entity.flags & EntFlag::INVISIBLE)) return true;
    // Passable maps and terrain still take part here, so that a trace can report entering them.
    if ((mode & IGNORE_PASSENTS) && passable && !(model & (kMapModels | kModelTerrain))) return true;
    if (query_.kind == BspQueryKind::kTrigger) return false;
    if ((mode & IGNORE_MAPS) && (model & kMapModels)) return true;
    if ((mode & IGNORE_MODELS) && (model & kModelMesh) && !(model & kModelLevel)) return true;
    if ((mode & IGNORE_WORLD) && (model & kModelTerrain)) return true;
    return (mode & IGNORE_SPRITES) && (model & kModelSprite);
}

// Expects a candidate that still exists; Test has checked it. The ranges of both sides add up,
// since the entity's box is grown by its own range and compared with the box about the mover.
void EntityPass::SendTrigger(const EntityRef& candidate) {
    const ENTITY* entity = candidate.Get();
    if (!trigger_ || !(query_.mode & ACTIVATE_TRIGGER) || !(entity->emask & EntEvent::ENABLE_TRIGGER)) return;
    if (query_.kind == BspQueryKind::kTrace) return;
    const float range = Var_ToFloat(entity->trigger_range);
    const Box box = WorldBox(*entity);
    const Box reach = {box.min - Vec3{range, range, range}, box.max + Vec3{range, range, range}};
    if (!Box_Overlaps(reach, *trigger_)) return;
    Collide_SendEvent(candidate, EntEvent::ENABLE_TRIGGER, EVENT_TRIGGER, query_.mover);
}

void EntityPass::Test(const EntityRef& candidate) {
    const ENTITY* entity = candidate.Get();
    if (!entity || entity->model->flags == 0) return;
    // This is the only test that leaves out the mover itself, so without IGNORE_ME it can meet its
    // own box.
    if ((query_.mode & IGNORE_ME) && entity == query_.mover.Get()) return;
    // Comes before Skips, so entities that the mode ignores as obstacles are still told. The event
    // may remove the candidate, which is why it is fetched again.
    SendTrigger(candidate);
    entity = candidate.Get();
    if (!entity || query_.kind == BspQueryKind::kTrigger || Skips(*entity)) return;
    // A cheap rejection before the trace. Maps and terrain go on without it, as they are not
    // traced by this box.
    if (!IsMap(*entity) && !(entity->model->flags & kModelTerrain) && !Box_Overlaps(WorldBox(*entity), sweep_)) return;

    const HullTrace trace = TraceEntity(query_, *entity, start_, end_);
    // On equal fractions the earlier hit stays, so the level wins over an entity met at the same
    // point. A candidate that holds the start is taken regardless.
    if (!trace.StartsSolid() && trace.fraction >= best_.fraction) return;
    // Merged before the assignment below overwrites the flags; a candidate that is not taken adds
    // none.
    const uint32_t flags = best_.flags | (trace.flags & kMergedFlags);
    static_cast<HullTrace&>(best_) = trace;
    best_.flags = flags;
    // At 0, no later candidate can win except another that holds the start.
    if (trace.StartsSolid()) best_.fraction = 0;
    best_.entity = candidate;
    best_.passable_map = IsMap(*entity) && (entity->flags & EntFlag::PASSABLE);
}

}  // namespace

// The tree is needed in any case; after that, either USE_AABB or an enable_polycollision below 1
// is enough.
bool Bsp_Chosen(CollisionMode mode) {
    const LevelRecord* level = Level_State().record;
    if (!level || level->without_bsp || level->hulls[0].nodes.empty()) return false;
    return (mode & USE_AABB) || ev::enable_polycollision < kVarOne;
}

Box Bsp_MoverHull(const ENTITY& entity) {
    Box hull = {Vec_VarToFloat(entity.hull_min), Vec_VarToFloat(entity.hull_max)};
    if (!Model_Level(entity.model)) return hull;
    const Box& own = entity.model->box;
    for (int axis = 0; axis < 3; ++axis) {
        const float inset = axis == 2 ? kMapHullInsetZ : kMapHullInset;
        // Drawn in only when the gap is at least as large as the step, so the hull still holds the
        // map's own box. With a hull from -64 and a box from -16 the gap is 48 and the side moves
        // to -32; a gap of 24 changes nothing.
        if (own.min[axis] - hull.min[axis] >= inset) hull.min[axis] += inset;
        if (hull.max[axis] - own.max[axis] >= inset) hull.max[axis] -= inset;
    }
    return hull;
}

const LevelHull& Bsp_HullFor(const LevelRecord& level, const ENTITY* mover, bool use_box) {
    if (!use_box || !mover) return level.hulls[0];
    // With neither bit set, even a mover with a box goes through hull 0. FAT, alone or together
    // with NARROW, ends in the default case.
    switch (mover->eflags & EntState::kOwnHull) {
        case EntState::NARROW: return level.hulls[kHullNarrow];
        case 0: return level.hulls[0];
        default: return level.hulls[kHullFat];
    }
}

BspHit Bsp_TraceWorld(const BspQuery& query, Vec3 start, Vec3 end) {
    BspHit best;
    best.end = end;
    best.flags = kTraceOpenLeaf;
    const LevelRecord* level = Level_State().record;
    const ENTITY* mover = query.mover.Get();
    // A mover with a push above 0 is not stopped by the level, only by entities.
    if (level && !(query.mode & IGNORE_WORLD) && !(mover && mover->push > 0)) {
        const LevelHull& hull = Bsp_HullFor(*level, query.sized_by.Get(), query.use_box);
        static_cast<HullTrace&>(best) = Hull_Trace(hull, start, end, query.mode & IGNORE_PASSABLE);
    }
    if (best.StartsSolid()) {
        // A start inside the level settles the result, so no entity is looked at and no trigger
        // event is sent.
        best.fraction = 0;
        return best;
    }
    EntityPass(query, start, end, best).Run();
    return best;
}

void Bsp_TriggerCheck(ENTITY& entity, CollisionMode mode) {
    if (entity.trigger_range <= 0 || !(mode & ACTIVATE_TRIGGER)) return;
    const Vec3 position = Vec_VarToFloat(entity.pos);
    const float range = Var_ToFloat(entity.trigger_range);
    const Vec3 reach = {range, range, range};
    // The trigger range serves as the box of a way without length. Test returns before tracing for
    // this kind, so the hit is only there to satisfy the constructor.
    BspQuery query = {BspQueryKind::kTrigger, mode, EntityRef(&entity), {-reach, reach}, false};
    BspHit unused;
    EntityPass(query, position, position, unused).Run();
}

var Bsp_Trace(const VECTOR& from, const VECTOR& to, CollisionMode mode) {
    if (!Api_CheckLevelCall() || !Level_State().record) return 0;
    ev::in_solid = ev::in_passable = ev::on_passable = ev::result = 0;
    // In a particle's function `me` is the particle, which has no hull.
    ENTITY* me = EntityRef(engine.me).Get();
    const bool use_box = (mode & USE_BOX) && me;
    // Without IGNORE_ME there is no mover, so the push of `me` does not exempt the trace from the
    // level.
    BspQuery query = {BspQueryKind::kTrace, mode, EntityRef((mode & IGNORE_ME) ? me : nullptr), {}, use_box};
    if (use_box) {
        query.box = Bsp_MoverHull(*me);
        query.sized_by = EntityRef(me);
    }
    const Vec3 start = Vec_VarToFloat(from), end = Vec_VarToFloat(to);
    const BspHit hit = Bsp_TraceWorld(query, start, end);

    // Must follow the trace, which compares candidates with `you` for IGNORE_YOU.
    engine.you = nullptr;
    ev::tex_light = Var_FromInt(128);
    ev::tex_fog = 0;
    const bool with_colour = !(mode & kKeepSurfaceColour);
    if ((mode & SCAN_TEXTURE) && with_colour) Collide_WriteSurface({.light = 128});
    if (hit.StartsSolid()) {
        (hit.passable_map ? ev::in_passable : ev::in_solid) = kVarOne;
    } else if (hit.flags & kTracePassableFlags) {
        ev::in_passable = kVarOne;
    }
    const bool reached_open = hit.flags & kTraceOpenLeaf;
    if (reached_open && ((hit.flags & kTraceIntoPassable) || (hit.passable_map && (hit.flags & kTraceInSolid)))) {
        ev::on_passable = kVarOne;
    }

    var distance = 0;
    Vec3 target = hit.end;
    if (hit.StartsSolid()) {
        target = start;
        *ev::target = from;
        // The target stays at the start, and -1 tells this case apart from the 0 of a trace that
        // met nothing.
        distance = -kVarOne;
    } else {
        float length = Vec_Distance(hit.end, start);
        if (use_box && hit.fraction < 1) {
            // The distance is of the box's face, along the axis on which the trace runs farthest.
            const Vec3 way = end - start;
            int axis = 0;
            for (int i = 1; i < 3; ++i) {
                if (std::abs(way[i]) > std::abs(way[axis])) axis = i;
            }
            // With a box of 16 on either side and a way of (100, 10, 0), the x axis is chosen; an
            // origin stopped after 50 gives a distance of 66 and a target 16 farther along x. On a
            // way towards -x, the face is -16 and the distance still grows by 16.
            const float face = way[axis] > 0 ? query.box.max[axis] : query.box.min[axis];
            length += std::abs(face);
            target[axis] += face;
        }
        *ev::target = Vec_FloatToVar(target);
        distance = hit.fraction < 1 ? Var_FromFloat(length) : 0;
    }
    if (hit.fraction < 1 || hit.StartsSolid()) {
        Collide_SetHit(hit.entity.Get());
    } else {
        // Nothing was met, so the bits that mark a hit on the level or an entity are cleared.
        ev::trace_hit = 0;
        engine.hit->flags &= ~(kHitLevel | kHitEntity);
    }
    *ev::normal = Vec_FloatToVar(hit.plane.normal);
    if (const ENTITY* entity = hit.entity.Get()) {
        // What the shot is told: the way it came, against the entity.
        Vec3 facing = hit.plane.normal;
        if (mode & SCAN_TEXTURE) {
            if (!IsMap(*entity)) {
                Collide_WriteTexName(entity->model->file_name);
                // Anything but a map has no face to look up, so its model's file name stands for
                // the texture and the direction is taken from its position to the target.
                facing = Vec_NormalizeUnit(target - Vec_VarToFloat(entity->pos));
            } else if (const auto surface = MapSurfaceAt(*entity, target)) {
                Collide_WriteSurface(*surface, with_colour);
            }
        }
        *ev::normal = Vec_FloatToVar(-facing);
        // The event function reads the reversed direction from `normal`; afterwards the caller
        // gets the plane's normal back.
        Collide_SendShot(hit.entity, EntityRef(me), mode);
        *ev::normal = Vec_FloatToVar(hit.plane.normal);
    }
    Collide_SyncHitRecord();
    // Set last, because the shot event may run functions that change `result`.
    ev::result = distance;
    return distance;
}

}  // namespace tesmar
