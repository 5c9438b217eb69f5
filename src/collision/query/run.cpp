// One run of the shape engine: find the candidates near the probe's way, gather their contacts and the level's, and
// take the nearest contact that the mode accepts.
//
// Event functions run in the middle of this: triggers while candidates are tested, pushes and EVENT_STUCK while
// contacts are weighed. They may remove entities, rebuild shapes or start queries of their own. So the candidates are
// listed before anyone is called, the contacts are this run's own, and an entity is read again after every event.
#include <algorithm>
#include <unordered_set>

#include "collision/bsp/hull_trace.h"
#include "collision/query/probe.h"
#include "collision/query/surface.h"
#include "collision/shapes/body.h"
#include "collision/shapes/container.h"
#include "collision/shapes/level_meshes.h"
#include "collision/shapes/map_shape.h"
#include "collision/shapes/terrain_shape.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "formats/level/level_tree.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"
#include "world/model/model_record.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

constexpr uint32_t kCategoryBits = kModelLevel | kModelMesh | kModelSprite | kModelTerrain;
constexpr uint32_t kEntityClasses = kModelMesh | kModelSprite | kModelTerrain;  ///< Those IGNORE_PASSENTS names.
constexpr var kModernPassables = Var_FromInt(6);  ///< From this `compatibility` on, passable rules changed.

uint32_t CategoriesOf(CollisionMode mode) {
    uint32_t categories = kCategoryBits;
    if (mode & IGNORE_MAPS) categories &= ~kModelLevel;
    if (mode & IGNORE_MODELS) categories &= ~kModelMesh;
    if (mode & IGNORE_SPRITES) categories &= ~kModelSprite;
    if (mode & IGNORE_WORLD) categories &= ~kModelTerrain;
    return categories;
}

bool IsPassable(const ENTITY& entity) { return entity.flags & EntFlag::PASSABLE; }

/// Whether the level's own hull holds the point in passable space, such as water.
bool LevelStartsInPassable(Vec3 point) {
    const LevelRecord* level = Level_State().record;
    return Level_IsLoaded() && level && Hull_PointContent(level->hulls[0], point) == kContentsPassable;
}

class QueryRun {
public:
    QueryRun(const CollQuery& query)
        : query_(query),
          probe_(Probe_Make(query, (query.mode & USE_BOX) && query.entity)),
          categories_(CategoriesOf(query.mode)),
          test_content_(!(query.mode & IGNORE_CONTENT)),
          starts_in_passable_(test_content_ && LevelStartsInPassable(query.start)) {}

    const Probe& GetProbe() const { return probe_; }

    void GatherEntities() {
        for (const EntityRef& candidate : ListCandidates()) {
            if (ENTITY* entity = candidate.Get(); entity && entity->shape) TestEntity(candidate);
        }
    }

    void GatherLevel() {
        if (!(categories_ & kModelTerrain)) return;
        if (const auto solid = LevelColl_Solid()) Probe_GatherMesh(probe_, *solid, {contacts_, {}, false});
        if (const auto passable = LevelColl_Passable()) Probe_GatherMesh(probe_, *passable, {contacts_, {}, true});
    }

    CollResult Evaluate();

private:
    std::vector<EntityRef> ListCandidates() const;
    bool IsNear(const ENTITY& entity) const;
    bool MeetsAsBox(const ENTITY& entity) const;
    bool IsInReach(const ENTITY& entity) const;
    bool Reaches(Vec3 centre, float radius) const;
    void TestEntity(const EntityRef& candidate);
    bool SendTrigger(const EntityRef& candidate);
    bool Accepts(const ENTITY& entity) const;
    bool AcceptsTiles(const ENTITY& entity) const;
    bool TestContent(const EntityRef& candidate, const ModelMDL& shape, bool triggered);
    void GatherFrom(const EntityRef& candidate);
    bool AcceptsContact(const CollContact& contact);
    bool PassesPassableRules(const CollContact& contact) const;
    bool SendPush(const CollContact& contact);

    const CollQuery& query_;
    const Probe probe_;
    const uint32_t categories_;
    const bool test_content_;
    std::vector<CollContact> contacts_;
    bool starts_in_passable_ = false;
    EntityRef passable_entity_;
};

std::vector<EntityRef> QueryRun::ListCandidates() const {
    std::vector<EntityRef> candidates;
    if (query_.mode & ACTIVATE_TRIGGER) {
        for (const ModelContainer& container : Container_List()) candidates.emplace_back(&container.GetEntity());
        return candidates;
    }
    // A terrain hangs in the tree once for each chunk, but is one candidate.
    std::unordered_set<const ENTITY*> terrains;
    Region_ForEach(probe_.bounds, [&](const RegionItem& item) {
        if (!item.entity || !item.entity->shape) return;
        if (item.kind == LinkKind::kChunk && !terrains.insert(item.entity).second) return;
        if (item.kind == LinkKind::kEntity && !IsNear(*item.entity)) return;
        if (item.kind != LinkKind::kLevelMesh) candidates.emplace_back(item.entity);
    });
    return candidates;
}

/// Whether the probe's way may reach the entity's shape, or the hull box that stands for it, judged from the entity's
/// origin, which is cheap to read. Most entities in the walk are far from the way: each gets one test.
bool QueryRun::IsNear(const ENTITY& entity) const {
    const ModelMDL& shape = entity.shape->GetPolygonShape();
    // A body moves its geom, and the entity follows only at the next frame.
    if (shape.IsTiled() || entity.body) return true;
    float extent = shape.GetRadius() + Vec_Length(shape.GetOffset());
    if (MeetsAsBox(entity)) extent = std::max(extent, Collide_HullReachAtAnyAngle(entity));
    return Reaches(Vec_VarToFloat(entity.pos), extent);
}

/// Whether the entity is met as its hull box rather than by its triangles.
bool QueryRun::MeetsAsBox(const ENTITY& entity) const {
    return !(entity.flags & EntFlag::POLYGON) && !(query_.mode & USE_POLYGON) &&
           !Shape_AsTerrain(entity.shape->GetPolygonShape());
}

/// Whether the probe's way comes within reach of the entity's shape, or of the hull box that stands for it.
bool QueryRun::IsInReach(const ENTITY& entity) const {
    const ModelMDL& shape = entity.shape->GetPolygonShape();
    if (Reaches(shape.GetGeomPosition(), shape.GetRadius())) return true;
    if (!MeetsAsBox(entity)) return false;
    const OrientedBox box = Collide_HullBox(entity);
    return Reaches(box.centre, Vec_Length(box.half_extents));
}

/// Whether a sphere about a centre lies within the probe's reach along its way.
bool QueryRun::Reaches(Vec3 centre, float radius) const {
    const float reach = radius + probe_.length + probe_.radius;
    const Vec3 offset = centre - probe_.start;
    return Vec_Dot(offset, offset) <= reach * reach;
}

bool QueryRun::SendTrigger(const EntityRef& candidate) {
    const ENTITY* entity = candidate.Get();
    if (!(query_.mode & ACTIVATE_TRIGGER) || !(entity->emask & EntEvent::ENABLE_TRIGGER)) return false;
    const ENTITY* mover = query_.entity.Get();
    const float own = Var_ToFloat(entity->trigger_range), theirs = mover ? Var_ToFloat(mover->trigger_range) : 0;
    const Vec3 offset = entity->shape->GetPolygonShape().GetGeomPosition() - probe_.start;
    if (!(own * own + theirs * theirs > Vec_Dot(offset, offset))) return false;
    Collide_SendEvent(candidate, EntEvent::ENABLE_TRIGGER, EVENT_TRIGGER, query_.entity);
    return true;
}

bool QueryRun::Accepts(const ENTITY& entity) const {
    const CollisionMode mode = query_.mode;
    if ((mode & IGNORE_YOU) && &entity == query_.ignore.Get()) return false;
    if ((mode & IGNORE_ME) && &entity == query_.entity.Get()) return false;
    if ((mode & IGNORE_FLAG2) && (entity.flags & kEntityFlag2)) return false;
    if ((mode & kIgnoreInvisible) && (entity.flags & EntFlag::INVISIBLE)) return false;
    if (query_.group >= 0 && entity.body && entity.body->GetGroup() == query_.group) return false;
    if (entity.model->flags & categories_) return true;
    return test_content_ && IsPassable(entity);
}

bool QueryRun::AcceptsTiles(const ENTITY& entity) const {
    if (ev::compatibility < kModernPassables) {
        // Older rules: IGNORE_PASSENTS alone passes through passable models, sprites and terrains.
        if (entity.model->flags & kEntityClasses) return !IsPassable(entity) || !(query_.mode & IGNORE_PASSENTS);
        return !IsPassable(entity) || !(query_.mode & IGNORE_PASSABLE);
    }
    if (!IsPassable(entity)) return true;
    if (query_.mode & IGNORE_PASSABLE) return false;
    return !(entity.model->flags & kEntityClasses) || !(query_.mode & IGNORE_PASSENTS);
}

/// Whether the probe starts in the passable space of the candidate, which a trigger that is out of range then sets off.
/// Gives false if that trigger event has called a script.
bool QueryRun::TestContent(const EntityRef& candidate, const ModelMDL& shape, bool triggered) {
    if (!test_content_) return true;
    const bool may_trigger = !triggered && (query_.mode & ACTIVATE_TRIGGER) &&
                             (candidate->emask & EntEvent::ENABLE_TRIGGER) && candidate->event;
    if ((starts_in_passable_ && !may_trigger) || !Shape_PassableContains(shape, probe_.start)) return true;
    if (!starts_in_passable_) {
        starts_in_passable_ = true;
        passable_entity_ = candidate;
    }
    if (!may_trigger) return true;
    Collide_SendEvent(candidate, EntEvent::ENABLE_TRIGGER, EVENT_TRIGGER, query_.entity);
    return false;
}

void QueryRun::TestEntity(const EntityRef& candidate) {
    const bool triggered = SendTrigger(candidate);
    ENTITY* entity = candidate.Get();
    if (!entity || !entity->shape || !Accepts(*entity)) return;
    const ModelMDL& shape = entity->shape->GetPolygonShape();
    // A script may have moved it since its shape was last placed.
    if (!entity->body) entity->shape->PlaceGeoms();
    if (!IsInReach(*entity)) return;
    // The event may have removed the entity, or rebuilt its shape.
    if (!TestContent(candidate, shape, triggered) && (!candidate || !candidate->shape)) return;
    GatherFrom(candidate);
}

void QueryRun::GatherFrom(const EntityRef& candidate) {
    ENTITY* entity = candidate.Get();
    const ModelMDL& shape = entity->shape->GetPolygonShape();
    const ContactSink sink = {contacts_, candidate, IsPassable(*entity)};
    if (const ModelTerrain* terrain = Shape_AsTerrain(shape)) {
        if (!AcceptsTiles(*entity)) return;
        for (int tile : terrain->GetTilesInBox(probe_.bounds)) {
            if (const auto mesh = terrain->GetTile(tile)) Probe_GatherMesh(probe_, *mesh, sink);
        }
        return;
    }
    if (const ModelMap* map = Shape_AsMap(shape)) {
        const bool passable_matters = !(query_.mode & IGNORE_PASSENTS) || (test_content_ && !starts_in_passable_);
        const auto passable = passable_matters ? map->GetPassableMesh() : std::nullopt;
        if (passable && !IsPassable(*entity)) Probe_GatherMesh(probe_, *passable, {contacts_, candidate, true});
    }
    if ((query_.mode & IGNORE_PASSABLE) && IsPassable(*entity)) return;
    if (MeetsAsBox(*entity)) {
        Probe_GatherBox(probe_, *entity, sink);
    } else if (const auto mesh = shape.GetSolidMesh()) {
        Probe_GatherMesh(probe_, *mesh, sink);
    }
}

bool QueryRun::PassesPassableRules(const CollContact& contact) const {
    if (!contact.passable) return true;
    const CollisionMode mode = query_.mode;
    const bool of_entity = static_cast<bool>(contact.owner);
    if (ev::compatibility >= kModernPassables) {
        return !(mode & IGNORE_PASSABLE) && !(of_entity && (mode & IGNORE_PASSENTS));
    }
    return of_entity ? !(mode & IGNORE_PASSENTS) : !(mode & IGNORE_PASSABLE);
}

bool QueryRun::SendPush(const CollContact& contact) {
    Collide_SetBounce(-contact.normal, query_.requested);
    const std::optional<var> answer =
        Collide_SendEvent(contact.owner, EntEvent::ENABLE_PUSH, EVENT_PUSH, query_.entity);
    return !answer || *answer != 0;
}

bool QueryRun::AcceptsContact(const CollContact& contact) {
    if (!PassesPassableRules(contact)) return false;
    if (Vec_Dot(contact.normal, contact.normal) > 0 && Vec_Dot(contact.normal, query_.end - query_.start) > 0)
        return false;
    if (contact.owner.Lost()) return false;
    const ENTITY* owner = contact.owner.Get();
    if (!owner) return true;
    if (!(owner->model->flags & categories_)) return false;
    if ((query_.mode & IGNORE_FLAG2) && (owner->flags & kEntityFlag2)) return false;
    if ((query_.mode & ACTIVATE_PUSH) && owner->event && (owner->emask & EntEvent::ENABLE_PUSH)) {
        // The push event decides; and it may remove the obstacle, which then no longer blocks.
        if (!SendPush(contact) || !contact.owner) return false;
        owner = contact.owner.Get();
    }
    if ((query_.mode & IGNORE_PUSH) && Collide_Overruns(query_.entity.Get(), *owner)) {
        if (!(query_.mode & ACTIVATE_PUSH)) SendPush(contact);
        return false;
    }
    return true;
}

CollResult QueryRun::Evaluate() {
    CollResult result;
    result.distance = probe_.length;
    result.direction = probe_.direction;
    std::ranges::sort(contacts_, {}, &CollContact::distance);
    for (const CollContact& contact : contacts_) {
        if (contact.passable) {
            result.met_passable = true;
            if (!passable_entity_ && !result.passable_entity) result.passable_entity = contact.owner;
        }
        if (!result.hit && AcceptsContact(contact)) result.hit = contact;
    }
    result.starts_in_passable = starts_in_passable_;
    if (passable_entity_) result.passable_entity = passable_entity_;
    if (!result.hit) return result;

    result.distance = result.hit->distance;
    if (result.distance == 0) Collide_SendEvent(query_.entity, EntEvent::ENABLE_STUCK, EVENT_STUCK, {});
    if (result.distance > 0) result.distance = Float_ToVarPrecision(result.distance);
    return result;
}

CollResult RunQuery(const CollQuery& query) {
    QueryRun run(query);
    run.GatherEntities();
    run.GatherLevel();
    return run.Evaluate();
}

}  // namespace

CollResult Collide_RunTrace(const CollQuery& query) {
    CollResult result = RunQuery(query);
    if (!result.hit) return result;
    result.surface = (query.mode & SCAN_TEXTURE) ? Collide_SurfaceOf(*result.hit) : std::nullopt;
    Collide_WriteResults(result, query.mode);
    if (result.hit->owner) Collide_SendShot(result.hit->owner, query.entity, query.mode);
    return result;
}

std::optional<CollContact> Collide_TestAt(CollQuery query, Vec3 position) {
    query.start = query.end = position;
    return RunQuery(query).hit;
}

void Collide_WriteResults(const CollResult& result, CollisionMode mode) {
    if (result.hit) {
        *ev::target = Vec_FloatToVar(result.hit->point);
        Collide_SetBounce(result.hit->normal, result.direction);
        Collide_SetHit(result.HitEntity());
        Collide_NoteHitTriangle(*result.hit);
        if (mode & SCAN_TEXTURE) Collide_NoteMeshSurface(*result.hit);
    } else {
        Collide_ResetResults();
    }
    if (!(mode & IGNORE_CONTENT)) {
        engine.passable_ent = result.passable_entity.Get();
        ev::in_passable = result.starts_in_passable ? kVarOne : 0;
        ev::on_passable = result.met_passable && !result.starts_in_passable ? kVarOne : 0;
    }
    if ((mode & SCAN_TEXTURE) && result.surface) Collide_WriteSurface(*result.surface);
    Collide_SyncHitRecord();
}

}  // namespace tesmar
