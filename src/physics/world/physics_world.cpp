// The world's state is one record, PhysWorld. Phys_Frame, at the end of the file, is the order of a frame; the
// functions before it are the parts of one step.
#include "physics/world/physics_world.h"

#include <algorithm>
#include <cmath>

#include "collision/shapes/container.h"
#include "collision/shapes/level_meshes.h"
#include "collision/shapes/ode.h"
#include "core/diag/log.h"
#include "core/objects/engine_vars.h"
#include "physics/bodies/body.h"
#include "physics/bodies/mass_cache.h"
#include "physics/contacts/body_trace.h"
#include "physics/contacts/contact_pass.h"
#include "physics/joints/joints.h"
#include "physics/ode_state.h"
#include "physics/water/wave.h"
#include "physics/world/solver_thread.h"
#include "platform/precision.h"
#include "world/level/level.h"
#include "world/model/model_record.h"

namespace tesmar {
namespace {

constexpr float kDefaultErp = 0.2f, kDefaultCfm = 1e-6f;
constexpr float kLongestBacklog = 0.25f;
constexpr float kAutoDisableOff = 99;
constexpr int kMaxContactBuffer = 0xFFFF;
constexpr float kNewMass = 1, kNewDamping = 0.001f;
constexpr int kNewDistribution = 1;

struct PhysWorld {
    dWorldID world = nullptr;
    dJointGroupID contact_group = nullptr;
    int contact_joints = 0, near_pairs = 0;
    float contact_erp = kDefaultErp, contact_cfm = kDefaultCfm;
    int selected_group = 0;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    /// Bodies removed during a collision pass, whose ODE bodies its contacts may still name.
    std::vector<std::unique_ptr<PhysicsBody>> removed;
    std::vector<dContactGeom> contact_buffer;
    bool in_pass = false;
    uint32_t generation = 0;  ///< Raised by every close, also one that an event causes in the middle of a pass.
};

PhysWorld world;
SolverThread solver;
// These outlive a closed world.
Vec3 gravity = {};
float accumulator = 0;
bool use_solver_thread = true;

template <class Visit>
void ForEachRigid(Visit&& visit) {
    for (const std::unique_ptr<PhysicsBody>& body : world.bodies) {
        if (body->GetKind() == BodyKind::kRigid) visit(static_cast<Body&>(*body));
    }
}

bool Outside(Vec3 p, float r, const Box& box) {
    return p.x < box.min.x - r || p.x > box.max.x + r || p.y < box.min.y - r || p.y > box.max.y + r ||
           p.z < box.min.z - r || p.z > box.max.z + r;
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Puts a body back where it was before the step, if it has left the level or become NaN, and back along its way if
/// it went through something thin.
void CheckBody(Body& body, const GeomPose& before) {
    ModelMDL& shape = body.GetContainer()->GetActiveShape();
    const Vec3 p = shape.GetGeomPosition();
    const float r = shape.GetRadius();
    if (!IsFinite(p) || Outside(p, r, Phys_LevelBounds())) {
        body.SetLinearVelocity({});
        body.SetAngularVelocity({});
        shape.SetGeomTransform(before);
        return;
    }
    const float reach = Var_ToFloat(ev::ph_check_distance);
    const Vec3 way = p - before.position;
    if (Vec_Dot(way, way) <= reach * reach) return;
    const std::optional<float> hit = Phys_TraceBody(body, before.position, p);
    if (!hit) return;
    const float s = *hit - r;
    if (s != 0) shape.SetGeomPosition(before.position + Vec_NormalizeUnit(way) * s);
}

/// What is left of a speed after a step of h with damping d: (1 / (1 - d))^-h. Bodies mostly share their damping and
/// every step of a frame has the same size, so the last answer is kept; the power costs more than the rest of a body.
class DampingFactor {
public:
    float operator()(float d, float h) {
        if (d != d_ || h != h_) {
            d_ = d;
            h_ = h;
            factor_ = std::pow(1 / (1 - d), -h);
        }
        return factor_;
    }

private:
    float d_ = 0, h_ = 0, factor_ = 1;
};

/// A speed falls to (1 - d) of itself in a second of simulated time, whatever the step.
void ApplyDamping(float h) {
    static DampingFactor linear, angular;
    ForEachRigid([h](Body& body) {
        if (!body.IsEnabled()) return;
        const Vec3 v = body.GetLinearVelocity(), w = body.GetWorldAngularVelocity();
        const float dl = body.GetLinearDamping(), da = body.GetAngularDamping();
        if (Vec_Dot(v, v) != 0 && dl != 0) body.AddVelocity(v * (linear(dl, h) - 1), h);
        if (Vec_Dot(w, w) != 0 && da != 0) body.AddAngularVelocity(w * (angular(da, h) - 1), h);
    });
}

void DeleteRemoved() { world.removed.clear(); }

void LogAbandoned(const char* reason) { Diag_Printf("\nPhysics step abandoned: %s", reason); }

void Step(float h) {
    if (world.bodies.empty()) return;
    std::vector<std::pair<Body*, Accumulators>> forces;
    std::vector<Body*> rigid;
    ForEachRigid([&](Body& body) {
        body.pre_step = body.GetContainer()->GetActiveShape().GetGeomPose();
        forces.emplace_back(&body, dBodyGetAccumulators(body.GetOdeBody()));
        rigid.push_back(&body);
    });

    const uint32_t generation = world.generation;
    world.in_pass = true;
    Phys_CollideAll(rigid);
    world.in_pass = false;
    std::erase_if(forces, [](const auto& entry) { return entry.first->IsOrphan(); });
    DeleteRemoved();
    // An event has closed the world that this step was for; a world that it opened waits for the next frame.
    if (world.generation != generation) return;

    ApplyDamping(h);
    const int iterations = Var_ToInt(ev::ph_iterations);
    if (!solver.Step(world.world, h, iterations)) LogAbandoned(solver.Failure().c_str());
    for (const auto& [body, saved] : forces) dBodySetAccumulators(body->GetOdeBody(), saved);
}

/// ODE meets an internal error by the handler that collision installs, which throws where ODE would end the process.
/// The step is abandoned, and the world goes on from where it stood.
void StepGuarded(float h) {
    try {
        Step(h);
    } catch (const OdeFailure& failure) {
        world.in_pass = false;
        Phys_AbandonPass();
        DeleteRemoved();
        if (world.contact_group) dJointGroupEmpty(world.contact_group);
        LogAbandoned(failure.what());
    }
}

void AfterStep() {
    dJointGroupEmpty(world.contact_group);
    Joint_UpdateAll();
    ForEachRigid([](Body& body) {
        ModelContainer& container = *body.GetContainer();
        if (body.IsEnabled()) {
            CheckBody(body, body.pre_step);
            body.LimitSpeed();
            if (!body.SyncEntity()) {
                container.GetActiveShape().SetGeomPosition(body.pre_step.position);
                body.SyncEntity();
            }
        }
        container.AlignPolygonGeom();
    });
}

void Publish() {
    ev::ph_num_bodies = Var_FromInt(static_cast<int32_t>(world.bodies.size()));
    ev::ph_num_contacts = Var_FromInt(world.contact_joints);
    ev::ph_num_collisions = Var_FromInt(world.near_pairs);
}

}  // namespace

bool Phys_IsOpen() { return world.world != nullptr; }

bool Phys_IsEnabled() { return ev::enable_polycollision != 0 && Level_IsLoaded() && Phys_IsOpen(); }

bool Phys_Open() {
    Phys_Close();
    Ode_Start();
    world.world = dWorldCreate();
    world.contact_group = dJointGroupCreate(0);
    if (!world.world || !world.contact_group) {
        Phys_Close();
        return false;
    }
    // Without a worker the engine thread solves each step itself, which only takes longer.
    if (use_solver_thread && !solver.Start())
        Diag_Printf("\nPhysics solver thread not started: steps are solved on the engine thread");
    Phys_SetWorldCorrections(kDefaultErp, kDefaultCfm);
    Phys_SetContactCorrections(kDefaultErp, kDefaultCfm);
    dWorldSetContactSurfaceLayer(world.world, kContactRestingDepth);
    world.bodies.reserve(20);
    world.contact_buffer.resize(std::max(1, Var_ToInt(ev::ph_max_contacts) & kMaxContactBuffer));
    Phys_SelectGroup(-1);
    Phys_SetGravity(gravity);
    LevelColl_Build(Level_State().model);
    Phys_SetAutoDisable(0.01f, 0.008f, 10, 0.1f);
    return true;
}

void Phys_UseSolverThread(bool use) { use_solver_thread = use; }

// An event in the collision pass may load a level or a game, and so close the world under the pass. Then the bodies
// wait for the end of the pass like removed ones, without their ODE bodies, which went with the ODE world.
void Phys_Close() {
    solver.Stop();
    Joint_RemoveAll();
    for (std::unique_ptr<PhysicsBody>& body : world.bodies) {
        if (ENTITY* entity = body->GetEntity()) entity->body = nullptr;
        body->Orphan();
    }
    const bool in_pass = world.in_pass;
    std::vector<std::unique_ptr<PhysicsBody>> waiting = std::move(world.removed);
    if (in_pass) std::ranges::move(world.bodies, std::back_inserter(waiting));
    world.bodies.clear();
    MassCache_Clear();
    if (world.contact_group) dJointGroupDestroy(world.contact_group);
    if (world.world) dWorldDestroy(world.world);
    for (std::unique_ptr<PhysicsBody>& body : waiting) body->ForgetOdeBody();
    if (!in_pass) waiting.clear();
    const uint32_t generation = world.generation + 1;
    world = {};
    world.generation = generation;
    world.in_pass = in_pass;
    world.removed = std::move(waiting);
    LevelColl_Close();
    Phys_FreeContainers();
}

uint32_t Phys_Generation() { return world.generation; }

void Phys_Reset() {
    gravity = {};
    accumulator = 0;
    Body_SetNextId(1);
}

void Phys_SetWorldCorrections(float erp, float cfm) {
    if (!world.world) return;
    dWorldSetERP(world.world, erp);
    dWorldSetCFM(world.world, cfm);
}

void Phys_SetContactCorrections(float erp, float cfm) {
    world.contact_erp = erp;
    world.contact_cfm = cfm;
}

float Phys_ContactErp() { return world.contact_erp; }
float Phys_ContactCfm() { return world.contact_cfm; }

void Phys_SetGravity(Vec3 g) {
    gravity = g;
    if (world.world) dWorldSetGravity(world.world, g.x, g.y, g.z);
    Phys_EnableAll(true);
}

Vec3 Phys_GetGravity() { return gravity; }

void Phys_EnableAll(bool on) {
    for (const std::unique_ptr<PhysicsBody>& body : world.bodies) body->Enable(on);
}

void Phys_SelectGroup(int group) {
    world.selected_group = group;
    for (const std::unique_ptr<PhysicsBody>& body : world.bodies) body->Enable(Phys_BodySelected(*body));
}

bool Phys_BodySelected(const PhysicsBody& body) { return body.GetGroup() > 0 && (world.selected_group & 1); }

void Phys_SetAutoDisable(float linear, float angular, float steps, float time) {
    if (!world.world) return;
    dWorldSetAutoDisableAngularThreshold(world.world, angular);
    dWorldSetAutoDisableLinearThreshold(world.world, linear);
    dWorldSetAutoDisableSteps(world.world, static_cast<int>(steps));
    dWorldSetAutoDisableTime(world.world, time);
    const bool on = linear <= kAutoDisableOff && angular <= kAutoDisableOff && time <= kAutoDisableOff;
    dWorldSetAutoDisableFlag(world.world, on);
    ForEachRigid([](Body& body) { dBodySetAutoDisableDefaults(body.GetOdeBody()); });
}

PhysicsBody* Phys_MakeRigid(ENTITY& entity, int shape) {
    if (!entity.shape || !world.world) return nullptr;
    entity.shape->SetShapeType(static_cast<ShapeType>(shape));
    auto body = std::make_unique<Body>(*entity.shape);
    if (!body->GetOdeBody() || !body->Init(kNewMass, kNewDamping, kNewDistribution)) {
        body->Orphan();
        return nullptr;
    }
    entity.body = body.get();
    body->ResetPoses();
    world.bodies.push_back(std::move(body));
    return world.bodies.back().get();
}

PhysicsBody* Phys_MakeWave(ENTITY& entity) {
    if (!entity.shape || !world.world) return nullptr;
    auto wave = std::make_unique<Wave>(*entity.shape);
    if (!wave->Init()) return nullptr;
    world.bodies.push_back(std::move(wave));
    return world.bodies.back().get();
}

void Phys_RemoveBody(ENTITY& entity) {
    PhysicsBody* body = Body_Of(entity);
    if (!body) return;
    Joint_RemoveForBody(*body);
    const auto found = std::ranges::find(world.bodies, body, &std::unique_ptr<PhysicsBody>::get);
    if (found == world.bodies.end()) return;
    std::unique_ptr<PhysicsBody> owned = std::move(*found);
    world.bodies.erase(found);
    entity.body = nullptr;
    ModelContainer* container = body->GetContainer();
    body->Orphan();
    if (container && body->GetKind() == BodyKind::kRigid) container->SetShapeType(ShapeType::kBox);
    if (world.in_pass) world.removed.push_back(std::move(owned));
}

std::vector<PhysicsBody*> Phys_Bodies() {
    std::vector<PhysicsBody*> list;
    for (const std::unique_ptr<PhysicsBody>& body : world.bodies) list.push_back(body.get());
    return list;
}

void Phys_AddBody(std::unique_ptr<PhysicsBody> body) { world.bodies.push_back(std::move(body)); }

dWorldID Phys_GetWorld() { return world.world; }
dJointGroupID Phys_GetContactGroup() { return world.contact_group; }
std::span<dContactGeom> Phys_ContactBuffer() { return world.contact_buffer; }
void Phys_CountContact() { ++world.contact_joints; }
void Phys_CountPairs(int pairs) { world.near_pairs += pairs; }

float Phys_GetAccumulator() { return accumulator; }
void Phys_SetAccumulator(float seconds) { accumulator = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 1.0f) : 0; }

Box Phys_LevelBounds() {
    constexpr float kVast = 100000;
    const Box box = LevelColl_Bounds();
    return box.min.x <= box.max.x ? box : Box{{-kVast, -kVast, -kVast}, {kVast, kVast, kVast}};
}

float Phys_FrameTime() { return Var_ToFloat(ev::time_step) / 16; }

void Phys_Frame(float seconds) {
    if (!Phys_IsEnabled() || ev::ph_fps_max_lock <= 0) return;
    X87_SetFullPrecision();
    accumulator += seconds;
    if (accumulator >= kLongestBacklog) accumulator = kLongestBacklog;
    const float h = static_cast<float>(1 / Var_ToDouble(ev::ph_fps_max_lock));

    int steps = 0;
    while (accumulator >= h) {
        ForEachRigid([](Body& body) {
            body.RestorePose();
            body.KeepPose();
        });
        if (steps % 2 == 0) {
            for (const std::unique_ptr<PhysicsBody>& body : world.bodies) {
                if (body->GetKind() == BodyKind::kWave && body->IsEnabled()) static_cast<Wave&>(*body).Update(h);
            }
        }
        ++steps;
        world.contact_joints = world.near_pairs = 0;
        const uint32_t generation = world.generation;
        StepGuarded(h);
        if (world.generation != generation) return;
        AfterStep();
        accumulator -= h;
        Publish();
        ForEachRigid([](Body& body) { body.CapturePose(); });
    }

    const float t = accumulator / h;
    ForEachRigid([t](Body& body) {
        body.InterpolatePose(t);
        body.SyncEntity();
    });
    if (steps > 0) ForEachRigid([](Body& body) { dBodySetAccumulators(body.GetOdeBody(), {}); });
}

}  // namespace tesmar
