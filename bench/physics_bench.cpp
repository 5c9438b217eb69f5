// What a physics step costs beside bare ODE on the same scene, how it grows with the bodies, what each solver makes of
// a pile, and how a water update grows with its grid.
#include <ode/ode.h>

#include <map>

#include "base/text.h"
#include "collision/shapes/container.h"
#include "collision/shapes/level_meshes.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "physics/bodies/body.h"
#include "physics/water/wave.h"
#include "physics/world/physics_world.h"
#include "support/bench.h"
#include "support/level_builder.h"
#include "support/model_builder.h"
#include "support/terrain_builder.h"
#include "support/windows/physics_hooks.h"
#include "world/entity/lifecycle.h"
#include "world/level/level.h"
#include "world/world.h"

namespace tesmar {
namespace {

constexpr int kSteps = 35;
constexpr float kStep = 1.0f / 70;

// Nothing is let fall asleep, so that every box is solved in every step on both sides of a comparison: a body asleep
// costs the solver nothing, and the engine, which thins and leaves out contacts, need not put the same boxes to sleep
// at the same step as ODE alone.
void Load(const char* level) {
    if (!Level_Load(level)) std::abort();
    Phys_SetGravity({0, 0, -386});
    Phys_SetAutoDisable(100, 100, 10, 100);
    Phys_SetAccumulator(0);
}

/// Boxes on the floor of the rooms, apart from each other; or stacked in a pile of `pile` per column.
void AddBoxes(int count, int pile = 1) {
    for (int i = 0; i < count; ++i) {
        const int column = i / pile, level = i % pile;
        const VECTOR place = {Var_FromInt(column % 20 * 40 - 400), Var_FromInt(column / 20 * 40 - 200),
                              Var_FromInt(17 + level * 33)};
        ENTITY* entity = Ent_CreateCore({.file = "cube.mdl", .position = place});
        if (!entity || !Phys_MakeRigid(*entity, 0)) std::abort();
    }
    Phys_Frame(kStep);
}

bench::Timing TimeEngine(int bodies, int pile = 1, int iterations = 0) {
    Load("rooms.wmb");
    AddBoxes(bodies, pile);
    ev::ph_iterations = Var_FromInt(iterations);
    const std::string what = pile > 1 ? Str_Format("a step of a %d-box pile, %d iterations", bodies, iterations)
                                      : Str_Format("a step of %d bodies", bodies);
    return {what, bench::Seconds([] {
                      for (int i = 0; i < kSteps; ++i) Phys_Frame(kStep);
                  }) / kSteps};
}

/// The same step with the solver on the engine thread, as bare ODE runs it. The engine thread waits for its solver
/// thread, and on a busy machine the system may give that thread a processor late, or share one out between the two:
/// that is the machine's time, not the engine's work, and it changes with the load from one turn to the next.
bench::Timing TimeEngineAlone(int bodies) {
    Phys_UseSolverThread(false);
    bench::Timing timing = TimeEngine(bodies);
    Phys_UseSolverThread(true);
    timing.what += ", solved on the engine thread";
    return timing;
}

/// The same scene through ODE alone: each awake body against the level's mesh, into a buffer of the engine's size,
/// with the surface that the engine gives that body's contacts, then the solver.
bench::Timing TimeBareOde(int bodies) {
    Load("rooms.wmb");
    AddBoxes(bodies);
    struct BareBody {
        dGeomID geom;
        dSurfaceParameters surface;
    };
    std::vector<BareBody> bare;
    for (PhysicsBody* body : Phys_Bodies()) {
        dSurfaceParameters surface = {};
        surface.mode = dContactApprox1 | dContactSoftERP | dContactSoftCFM;
        if (body->GetElasticity() > 0) surface.mode |= dContactBounce;
        surface.mu = body->GetFriction();
        surface.bounce = body->GetElasticity();
        surface.bounce_vel = body->GetMinBounceSpeed();
        surface.soft_erp = Phys_ContactErp();
        surface.soft_cfm = Phys_ContactCfm();
        bare.push_back({body->GetContainer()->GetActiveShape().GetGeom(), surface});
    }
    const dGeomID level = LevelColl_Solid()->Geom();
    const dWorldID world = Phys_GetWorld();
    const dJointGroupID group = dJointGroupCreate(0);
    std::vector<dContactGeom> buffer(Phys_ContactBuffer().size());
    const double seconds = bench::Seconds([&] {
        for (int i = 0; i < kSteps; ++i) {
            for (const BareBody& body : bare) {
                const dBodyID ode = dGeomGetBody(body.geom);
                if (!dBodyIsEnabled(ode)) continue;
                const int count = dCollide(level, body.geom, int(buffer.size()), buffer.data(), sizeof(dContactGeom));
                for (int c = 0; c < count; ++c) {
                    dContact contact = {};
                    contact.surface = body.surface;
                    contact.geom = buffer[c];
                    dJointAttach(dJointCreateContact(world, group, &contact), nullptr, ode);
                }
            }
            dWorldStep(world, kStep);
            dJointGroupEmpty(group);
        }
    });
    dJointGroupDestroy(group);
    return {Str_Format("a step of %d bodies in bare ODE", bodies), seconds / kSteps};
}

bench::Timing TimeWater(int side) {
    const std::string name = Str_Format("water%d_0.hmp", side);
    static std::map<int, Bytes> files;
    if (!files.contains(side)) {
        Bytes& file = files[side] = TerrainBuilder(side, side).Build();
        Res_AddBuffer(name, file.data(), file.size());
    }
    Load("");
    ENTITY* entity = Ent_CreateCore({.file = name});
    Wave* wave = entity ? static_cast<Wave*>(Phys_MakeWave(*entity)) : nullptr;
    if (!wave) std::abort();
    return {Str_Format("a water update of %d x %d", side, side), bench::Seconds([&] {
                                                                     for (int i = 0; i < 10; ++i) {
                                                                         wave->AddRelForceAtRelPos({0, 0, 1}, {});
                                                                         wave->Update(kStep);
                                                                     }
                                                                 }) / 10};
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    engine_state.video = false;
    Res_Init();
    if (!EngVar_RegisterAll() || !World_Open(64)) return 1;
    Test_ConnectPhysics();
    ev::max_entities = Var_FromInt(1000);
    ev::terrain_chunk = 0;
    Bytes cube = ModelBuilder::Cube().Build(), rooms = LevelBuilder::TwoRooms().Build();
    Res_AddBuffer("cube.mdl", cube.data(), cube.size());
    Res_AddBuffer("rooms.wmb", rooms.data(), rooms.size());

    bench::ReportInTurns([] { return TimeEngineAlone(200); }, [] { return TimeBareOde(200); }, 1.5);
    bench::ReportInTurns([] { return TimeEngine(200); }, [] { return TimeEngineAlone(200); });
    bench::ReportInTurns([] { return TimeEngine(400); }, [] { return TimeEngine(200); }, 2.3);
    bench::Report(TimeEngine(50, 50), TimeEngine(50, 50, 20));
    bench::ReportInTurns([] { return TimeWater(129); }, [] { return TimeWater(65); }, 4.6);
    World_Close();
}
