#include "physics/contacts/contact_pass.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "collision/shapes/container.h"
#include "collision/shapes/level_meshes.h"
#include "collision/shapes/ode.h"
#include "core/objects/engine_vars.h"
#include "generated/constants/events.h"
#include "physics/bodies/body.h"
#include "physics/geometry/contact_reduction.h"
#include "physics/world/physics_world.h"
#include "script/run/calls.h"
#include "world/entity/entity_pool.h"
#include "world/entity/geometry.h"
#include "world/region/region_tree.h"

namespace tesmar {
namespace {

constexpr int kSoftModes = dContactSoftERP | dContactSoftCFM;

/// A contact as it waits for its joint, with the bodies of its two geoms taken while the geoms were sure to exist.
struct PendingContact {
    dContact contact;
    dBodyID first, second;
};

struct GeomPair {
    dGeomID first, second;
    bool operator==(const GeomPair&) const = default;
};

/// The contacts of one collision, copied out of the shared buffer before any event can run another.
struct Touch {
    std::vector<dContactGeom> geoms;
    std::vector<dBodyID> first, second;

    bool Empty() const { return geoms.empty(); }
    Vec3 Position(size_t i) const { return Ode_ToVec(geoms[i].pos); }
    Vec3 Normal(size_t i) const { return Ode_ToVec(geoms[i].normal); }
};

/// Kept from step to step, so that a pass allocates nothing once it has seen its largest pile.
struct Pass {
    std::vector<PendingContact> contacts;
    /// The first `group_count` are this body's; the others wait, with their lists' room, for a later body.
    std::vector<ContactGroup> groups;
    size_t group_count = 0;
    std::vector<GeomPair> group_pairs;
    /// Raised by every pass: a body whose mark equals it has met its neighbours in this pass.
    uint32_t stamp = 0;
    /// Raised by every pass and every event: a body's box read under another value may be out of date.
    uint32_t box_epoch = 0;
    std::vector<ENTITY*> near;
    /// Pairs met since the world last counted them.
    int near_pairs = 0;
    std::unordered_set<ENTITY*> met;
    std::vector<Touch> spare_touches;
} pass;

/// Takes a Touch from the pool, and gives it back when it goes.
class PooledTouch {
public:
    PooledTouch() {
        if (!pass.spare_touches.empty()) {
            touch_ = std::move(pass.spare_touches.back());
            pass.spare_touches.pop_back();
        }
    }
    PooledTouch(PooledTouch&& other) = default;
    ~PooledTouch() {
        touch_.geoms.clear();
        touch_.first.clear();
        touch_.second.clear();
        pass.spare_touches.push_back(std::move(touch_));
    }
    const Touch& operator*() const { return touch_; }
    const Touch* operator->() const { return &touch_; }
    Touch& Get() { return touch_; }

private:
    Touch touch_;
};

PooledTouch TakeContacts(size_t count) {
    const std::span<dContactGeom> buffer = Phys_ContactBuffer().first(std::min(count, Phys_ContactBuffer().size()));
    PooledTouch pooled;
    Touch& touch = pooled.Get();
    touch.geoms.assign(buffer.begin(), buffer.end());
    for (const dContactGeom& geom : touch.geoms) {
        touch.first.push_back(geom.g1 ? dGeomGetBody(geom.g1) : nullptr);
        touch.second.push_back(geom.g2 ? dGeomGetBody(geom.g2) : nullptr);
    }
    return pooled;
}

/// A float's bits as an integer of the same order, both zeros as one: boxes then compare by integer instructions,
/// which cost far less than float comparisons where the processor is emulated. A body meets dozens of candidates.
int32_t OrderKey(float value) {
    const int32_t bits = std::bit_cast<int32_t>(value);
    if (bits >= 0) return bits;
    return bits == INT32_MIN ? 0 : bits ^ INT32_MAX;
}

void ReadBox(Body& body) {
    body.pass_box_epoch = pass.box_epoch;
    dReal box[6] = {dInfinity, -dInfinity, dInfinity, -dInfinity, dInfinity, -dInfinity};
    if (const dGeomID geom = body.GetContainer()->GetActiveShape().GetGeom()) dGeomGetAABB(geom, box);
    for (int i = 0; i < 6; ++i) body.pass_box[i] = OrderKey(static_cast<float>(box[i]));
}

/// The box that ODE keeps of the body's geom, in ODE's order (least x, greatest x, least y, ...), as order keys. It is
/// read once in a pass, and again after an event, which may have moved the body or given it another shape.
inline const std::array<int32_t, 6>& BoxOf(Body& body) {
    if (body.pass_box_epoch != pass.box_epoch) [[unlikely]]
        ReadBox(body);
    return body.pass_box;
}

/// Whether the boxes of two bodies meet; a body without a geom meets nothing.
bool BoxesMeet(Body& a, Body& b) {
    const std::array<int32_t, 6>&p = BoxOf(a), &q = BoxOf(b);
    return p[0] <= q[1] && q[0] <= p[1] && p[2] <= q[3] && q[2] <= p[3] && p[4] <= q[5] && q[4] <= p[5];
}

bool Alive(const Body& body) { return !body.IsOrphan(); }
bool Alive(const ENTITY* entity) { return entity && !Ent_IsRemoved(*entity); }

void SetTarget(Vec3 position) { *ev::target = Vec_FloatToVar(position); }
void SetNormal(Vec3 normal) { *ev::normal = Vec_FloatToVar(normal); }

/// Runs the receiver's event, if it wants this one and is still there.
void Send(ENTITY* receiver, uint32_t enable, int event, ENTITY* sender) {
    if (!Alive(receiver) || !(receiver->emask & enable) || !receiver->event) return;
    Script_CallEntityEvent(receiver->event, receiver, Alive(sender) ? sender : nullptr, Var_FromInt(event));
    ++pass.box_epoch;
}

dContact MakeContact(const dContactGeom& geom, int mode, float mu, float bounce, float bounce_speed) {
    dContact c = {};
    c.geom = geom;
    c.surface.mode = mode;
    c.surface.mu = mu;
    c.surface.bounce = bounce;
    c.surface.bounce_vel = bounce_speed;
    c.surface.soft_erp = Phys_ContactErp();
    c.surface.soft_cfm = Phys_ContactCfm();
    return c;
}

void Record(const dContact& contact, dBodyID first, dBodyID second) {
    if (!(contact.geom.depth > kContactLeastDepth)) return;
    const Vec3 n = Ode_ToVec(contact.geom.normal), p = Ode_ToVec(contact.geom.pos);
    const float offset = Vec_Dot(p, n);
    const GeomPair pair = {contact.geom.g1, contact.geom.g2};
    size_t group = pass.group_count;
    for (size_t i = pass.group_count; i-- > 0;) {
        if (pass.group_pairs[i] == pair && pass.groups[i].PlaneMatches(n, offset)) {
            group = i;
            break;
        }
    }
    if (group == pass.group_count) {
        if (group == pass.groups.size()) {
            pass.groups.emplace_back();
            pass.group_pairs.emplace_back();
        }
        ContactGroup& fresh = pass.groups[group];
        fresh.normal = n;
        fresh.offset = offset;
        fresh.points.clear();
        pass.group_pairs[group] = pair;
        ++pass.group_count;
    }
    pass.groups[group].points.push_back({p, static_cast<uint32_t>(pass.contacts.size())});
    pass.contacts.push_back({contact, first, second});
}

/// A body removed by an event keeps its ODE body until the pass ends, but gets no more joints.
bool Joinable(dBodyID body) { return !body || !static_cast<const Body*>(dBodyGetData(body))->IsOrphan(); }

/// Makes the joints of the groups, unless the world has closed since the pass began.
void MakeContactJoints(uint32_t generation) {
    const bool world_stands = Phys_Generation() == generation;
    for (ContactGroup& group : std::span(pass.groups).first(pass.group_count)) {
        if (!world_stands) break;
        ContactGroup_Reduce(group);
        for (const ContactPoint& point : group.points) {
            const PendingContact& pending = pass.contacts[point.contact];
            if (!Joinable(pending.first) || !Joinable(pending.second)) continue;
            const dJointID joint = dJointCreateContact(Phys_GetWorld(), Phys_GetContactGroup(), &pending.contact);
            Phys_CountContact();
            dJointAttach(joint, pending.first, pending.second);
        }
    }
    Phys_AbandonPass();
}

/// Bodies of one group other than 1 pass through each other, and through static entities of that group.
bool SameGroup(int a, int b) { return a == b && a != 1; }

void CollideLevel(Body& body) {
    ENTITY& entity = *body.GetEntity();
    entity.emask &= ~EntEvent::kBlockReported;
    const std::optional<PlacedMesh> level = LevelColl_Solid();
    if (!level) return;
    const PooledTouch pooled =
        TakeContacts(Ode_Collide(level->Geom(), body.GetContainer()->GetActiveShape().GetGeom(), Phys_ContactBuffer()));
    const Touch& touch = *pooled;
    if (touch.Empty()) return;
    const float f = body.GetFriction(), b = body.GetElasticity(), m = body.GetMinBounceSpeed();
    const int mode = dContactApprox1 | kSoftModes | (b > 0 ? dContactBounce : 0);
    const Vec3 v = body.GetLinearVelocity();
    for (size_t i = 0; i < touch.geoms.size() && Alive(body); ++i) {
        if ((entity.emask & EntEvent::ENABLE_FRICTION) && Vec_Dot(v, v) >= m * m) {
            SetTarget(touch.Position(i));
            SetNormal(touch.Normal(i));
            Send(&entity, EntEvent::ENABLE_FRICTION, EVENT_FRICTION, nullptr);
        }
        Record(MakeContact(touch.geoms[i], mode, f, b, m), touch.first[i], touch.second[i]);
    }
    if (!Alive(body)) return;
    if ((entity.emask & EntEvent::ENABLE_BLOCK) && !(entity.emask & EntEvent::kBlockReported)) {
        SetTarget(touch.Position(0));
        SetNormal(touch.Normal(0));
        ev::bounce = Vec_FloatToVar(Vec_Reflect(v * f, touch.Normal(0)));
        Send(&entity, EntEvent::ENABLE_BLOCK, EVENT_BLOCK, nullptr);
    }
    if (Alive(&entity)) entity.emask |= EntEvent::kBlockReported;
}

void CollideBodyStatic(Body& body, ENTITY& other) {
    if (body.GetMass() == 0 || SameGroup(body.GetGroup(), Var_ToInt(other.group))) return;
    ModelContainer& container = *other.shape;
    const ModelMDL& target =
        (other.flags & EntFlag::POLYGON) ? container.GetPolygonShape() : container.GetActiveShape();
    const PooledTouch pooled =
        TakeContacts(body.GetContainer()->GetActiveShape().Collide(target, Phys_ContactBuffer()));
    const Touch& touch = *pooled;
    if (touch.Empty()) return;
    ENTITY& entity = *body.GetEntity();
    const float mu = body.GetFriction(), bounce = body.GetElasticity(), speed = body.GetMinBounceSpeed();
    int mode = dContactApprox1 | (bounce > 0 ? dContactBounce : 0);
    const Vec3 v = body.GetLinearVelocity();
    for (size_t i = 0; i < touch.geoms.size() && Alive(body); ++i) {
        const dContact contact = MakeContact(touch.geoms[i], mode, mu, bounce, speed);
        mode |= kSoftModes;
        if ((entity.emask & EntEvent::ENABLE_FRICTION) && Vec_Dot(v, v) >= speed * speed) {
            SetTarget(touch.Position(i));
            SetNormal(touch.Normal(i));
            Send(&entity, EntEvent::ENABLE_FRICTION, EVENT_FRICTION, &other);
        }
        Record(contact, touch.first[i], touch.second[i]);
    }
    if (entity.emask & EntEvent::ENABLE_ENTITY) {
        SetTarget(touch.Position(0));
        Send(&entity, EntEvent::ENABLE_ENTITY, EVENT_ENTITY, &other);
    }
    if (Alive(&other) && (other.emask & EntEvent::ENABLE_IMPACT)) {
        SetTarget(touch.Position(0));
        Send(&other, EntEvent::ENABLE_IMPACT, EVENT_IMPACT, &entity);
    }
}

/// The pair's boxes meet: see NearPair.
void CollideBodyBody(Body& a, Body& b) {
    if (SameGroup(a.GetGroup(), b.GetGroup())) return;
    const PooledTouch pooled = TakeContacts(
        a.GetContainer()->GetActiveShape().Collide(b.GetContainer()->GetActiveShape(), Phys_ContactBuffer()));
    const Touch& touch = *pooled;
    if (touch.Empty()) return;
    ENTITY* ea = a.GetEntity();
    ENTITY* eb = b.GetEntity();
    const bool unlimited = a.GetFriction() == FLT_MAX || b.GetFriction() == FLT_MAX;
    const float mu = unlimited ? FLT_MAX : std::sqrt(a.GetFriction() * b.GetFriction());
    const float bounce = a.GetElasticity() * b.GetElasticity();
    const float speed = std::max(a.GetMinBounceSpeed(), b.GetMinBounceSpeed());
    const int mode = dContactApprox1 | dContactBounce | kSoftModes;
    const Vec3 va = a.GetLinearVelocity(), vb = b.GetLinearVelocity();
    const bool sliding = Vec_Dot(va, va) + Vec_Dot(vb, vb) >= speed * speed;
    for (size_t i = 0; i < touch.geoms.size() && Alive(a) && Alive(b); ++i) {
        for (auto [me, you] : {std::pair{ea, eb}, std::pair{eb, ea}}) {
            if (!sliding || !Alive(me) || !(me->emask & EntEvent::ENABLE_FRICTION)) continue;
            SetTarget(touch.Position(i));
            SetNormal(touch.Normal(i));
            Send(me, EntEvent::ENABLE_FRICTION, EVENT_FRICTION, you);
        }
        Record(MakeContact(touch.geoms[i], mode, mu, bounce, speed), touch.first[i], touch.second[i]);
    }
    if (Alive(ea) && (ea->emask & EntEvent::ENABLE_ENTITY)) {
        SetTarget(touch.Position(0));
        Send(ea, EntEvent::ENABLE_ENTITY, EVENT_ENTITY, eb);
    }
    if (Alive(eb) && (eb->emask & EntEvent::ENABLE_IMPACT)) {
        SetTarget(touch.Position(0));
        Send(eb, EntEvent::ENABLE_IMPACT, EVENT_IMPACT, ea);
    }
}

// A body's neighbours in the region tree are dozens of bodies, most of them too far to touch. Their boxes are compared
// first, inline: where the processor is emulated, the calls of the other tests cost more than the comparison.
void NearPair(Body& body, ENTITY& other) {
    PhysicsBody* second = Body_Of(other);
    ++pass.near_pairs;
    if (!second) {
        if (!other.shape->GetActiveShape().IsPassable()) CollideBodyStatic(body, other);
        return;
    }
    // A sleeping body is still met, or nothing would ever wake it.
    if (second->GetKind() != BodyKind::kRigid) return;
    Body& b = static_cast<Body&>(*second);
    if (!BoxesMeet(body, b) || b.GetMass() == 0 || b.GetContainer()->GetActiveShape().IsPassable()) return;
    CollideBodyBody(body, b);
}

/// Lists the entities in the region tree near the body's first, since events may change the tree.
void CollideNeighbours(Body& body) {
    ENTITY& own = *body.GetEntity();
    pass.near.clear();
    pass.met.clear();
    Region_ForEach(Ent_GetWorldBox(own), [](const RegionItem& item) {
        if (!item.entity) return;
        if (item.kind == LinkKind::kChunk && !pass.met.insert(item.entity).second) return;
        pass.near.push_back(item.entity);
    });
    // Only this function fills the list, and no event runs a pass of its own, so it stays as it is.
    for (ENTITY* other : pass.near) {
        if (!Alive(body)) return;
        if (other == &own || !other->shape) continue;
        const PhysicsBody* second = Body_Of(*other);
        if ((second && second->pass_mark == pass.stamp) || !Alive(other)) continue;
        NearPair(body, *other);
    }
}

}  // namespace

void Phys_AbandonPass() {
    pass.group_count = 0;
    pass.contacts.clear();
}

void Phys_CollideAll(std::span<Body* const> bodies) {
    ev::scope_1 = 0;
    ++pass.stamp;
    ++pass.box_epoch;
    const uint32_t generation = Phys_Generation();
    for (Body* body : bodies) {
        if (Phys_Generation() != generation) break;
        if (!Alive(*body) || !body->IsEnabled() || body->GetMass() == 0) continue;
        if (body->GetContainer()->GetActiveShape().IsPassable()) continue;
        CollideLevel(*body);
        body->pass_mark = pass.stamp;
        if (Alive(*body)) CollideNeighbours(*body);
        Phys_CountPairs(std::exchange(pass.near_pairs, 0));
        MakeContactJoints(generation);
    }
}

}  // namespace tesmar
