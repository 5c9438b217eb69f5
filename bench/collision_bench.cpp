// How the cost of traces and movement grows with the triangles and the movers, against ODE's own ray.
#include <random>
#include <unordered_set>

#include "base/text.h"
#include "collision/movement/movement.h"
#include "collision/query/probe.h"
#include "collision/shapes/container.h"
#include "collision/shapes/level_meshes.h"
#include "collision/shapes/ode.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "script/hooks.h"
#include "support/bench.h"
#include "support/level_builder.h"
#include "support/model_builder.h"
#include "world/entity/entity.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/level/level.h"
#include "world/world.h"

namespace tesmar {
namespace {

// Times traces and gliding movers against collision meshes in a large and a small case, so that
// the growth shows, and rays beside ODE's own. Traces and rays work on a bare mesh from Floor with
// the probes of LongTraces. Movers and mesh sharing go through the engine instead: OpenLevel loads
// what BumpyLevel made, so main must first open the world and add the level and the models as
// buffers.
constexpr float kCell = 10;
constexpr int kTraces = 10000;
// Twice the way that a probe travels, since LongTraces gives each one half of it, 200 units.
constexpr float kTraceLength = 400;

/// A floor of square cells, two triangles each, that rolls a little so that no two are alike.
std::unique_ptr<CollisionMesh> Floor(int cells) {
    std::vector<Vec3> vertices;
    TriangleList triangles;
    // Vertices lie row by row with cells + 1 in each, because the far edge needs its own column.
    // With 2 cells a side, at(1, 2) is 2 * 3 + 1 = 7.
    const auto at = [&](int x, int y) { return static_cast<uint32_t>(y * (cells + 1) + x); };
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x) {
            vertices.push_back({x * kCell, y * kCell, std::sin(x * 0.3f) + std::cos(y * 0.2f)});
        }
    }
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            triangles.Add({at(x, y), at(x + 1, y), at(x + 1, y + 1)}, {0, 0});
            triangles.Add({at(x, y), at(x + 1, y + 1), at(x, y + 1)}, {0, 0});
        }
    }
    return std::make_unique<CollisionMesh>(std::move(vertices), triangles);
}

/// Traces that run a long way close above the floor, from places spread over all of it.
std::vector<Probe> LongTraces(int cells, bool hull) {
    std::mt19937 random(5);
    const float extent = cells * kCell - kTraceLength;
    std::uniform_real_distribution<float> place(0, extent), turn(0, 6.283f);
    std::vector<Probe> probes;
    for (int i = 0; i < kTraces; ++i) {
        Probe probe;
        probe.hull = hull;
        probe.half_extents = {16, 16, 16};
        probe.radius = Vec_Length(probe.half_extents);
        // The floor's heights stay between -2 and 2. A ray starts at 3 and a box at 20, which puts
        // its underside at 4, and both sink by about 2 over their 200 units, so they run close
        // over the crests.
        probe.start = {place(random) + kTraceLength / 2, place(random) + kTraceLength / 2, hull ? 20.0f : 3.0f};
        const float angle = turn(random);
        probe.direction = {std::cos(angle), std::sin(angle), -0.01f};
        // The end and the bounds are derived from the direction, so without unit length here
        // probe.length would not be the distance from start to end.
        probe.direction = Vec_NormalizeUnit(probe.direction);
        probe.length = kTraceLength / 2;
        probe.end = probe.start + probe.direction * probe.length;
        const Vec3 reach = {probe.radius, probe.radius, probe.radius};
        probe.bounds = {Vec_Min(probe.start, probe.end) - reach, Vec_Max(probe.start, probe.end) + reach};
        probes.push_back(probe);
    }
    return probes;
}

bench::Timing TimeTraces(int cells, bool hull) {
    const auto mesh = Floor(cells);
    // The placement gets a bare pointer while the unique_ptr keeps ownership, so mesh has to
    // outlive placed.
    const PlacedMesh placed = {mesh.get(), {}};
    const std::vector<Probe> probes = LongTraces(cells, hull);
    std::vector<CollContact> contacts;
    return {Str_Format("%d long %s traces over %d triangles", kTraces, hull ? "box" : "ray", 2 * cells * cells),
            bench::Seconds([&] {
                for (const Probe& probe : probes) {
                    // Drops the contacts of the previous probe but keeps the vector's capacity, so
                    // the loop need not allocate afresh for every trace.
                    contacts.clear();
                    Probe_GatherMesh(probe, placed, {contacts, {}, false});
                }
                bench::Keep(contacts);
            })};
}

/// Rays straight down onto the floor, through the engine's query and through ODE alone.
std::pair<bench::Timing, bench::Timing> TimeRays(int cells) {
    const auto mesh = Floor(cells);
    const PlacedMesh placed = {mesh.get(), {}};
    std::vector<Probe> probes = LongTraces(cells, false);
    // Turns the slanting probes into vertical ones in place. From a height of 3 they end at -17,
    // well below the floor's lowest possible point at -2, so a ray over the mesh must cross it.
    for (Probe& probe : probes) {
        probe.end = probe.start - Vec3{0, 0, 20};
        probe.direction = {0, 0, -1};
        probe.length = 20;
    }
    std::vector<CollContact> contacts;
    const bench::Timing engine = {"rays through the query", bench::Seconds([&] {
                                      for (const Probe& probe : probes) {
                                          contacts.clear();
                                          Probe_GatherMesh(probe, placed, {contacts, {}, false});
                                      }
                                      bench::Keep(contacts);
                                  })};
    // The ray belongs to no space, so it lives until the dGeomDestroy below. dGeomRaySet moves
    // this one geom for each probe.
    dGeomID ray = dCreateRay(nullptr, 20);
    std::array<dContactGeom, 10> found;
    size_t count = 0;
    const bench::Timing bare = {"ODE's bare ray", bench::Seconds([&] {
                                    for (const Probe& probe : probes) {
                                        dGeomRaySet(ray, probe.start.x, probe.start.y, probe.start.z, 0, 0, -1);
                                        count += Ode_Collide(placed.Geom(), ray, found);
                                    }
                                    bench::Keep(count);
                                })};
    dGeomDestroy(ray);
    return {engine, bare};
}

Bytes BumpyLevel() {
    LevelBuilder level;
    level.Plan().lightmaps = false;
    const Surface stone = level.AddTexture("stone", SkinImage::Solid(0x808080));
    level.AddRoom({{-800, -800, 0}, {800, 800, 256}}, stone);
    // 51200 triangles in shapes of 3200, which is what one mesh of the file can hold.
    constexpr int kQuads = 160, kBlock = 40;
    // Lies between 1 and 3, so the bumps never dip below the room's floor at 0.
    const auto height = [](int x, int y) { return 2 + std::sin(x * 0.7f) * std::cos(y * 0.5f); };
    const auto corner = [&](int x, int y) { return Vec3{x * kCell - 800, y * kCell - 800, height(x, y)}; };
    // Each pass makes one shape, and 4 * 4 passes cover the grid. corner takes positions in the
    // whole grid, not in the block, so neighbouring shapes meet without a gap.
    for (int by = 0; by < kQuads; by += kBlock) {
        for (int bx = 0; bx < kQuads; bx += kBlock) {
            std::vector<LevelPolygon> bumps;
            for (int y = by; y < by + kBlock; ++y) {
                for (int x = bx; x < bx + kBlock; ++x) {
                    bumps.push_back({{corner(x, y), corner(x, y + 1), corner(x + 1, y + 1)}, stone});
                    bumps.push_back({{corner(x, y), corner(x + 1, y + 1), corner(x + 1, y)}, stone});
                }
            }
            level.AddShape(std::move(bumps));
        }
    }
    return level.Build();
}

// Creates the entity and then opens it for collision as a second step. A failed creation skips
// that step and comes back as null.
ENTITY* CreateWithShape(std::string_view file, Vec3 position) {
    ENTITY* entity = Ent_CreateCore({.file = file, .position = Vec_FloatToVar(position)});
    if (entity) Phys_OpenEntity(*entity);
    return entity;
}

/// What the engine's hooks do around a level: the containers of the old one go, the new one gets its meshes.
void OpenLevel(const char* name) {
    Phys_FreeContainers();
    if (!Level_Load(name)) std::abort();
    LevelColl_Build(Level_State().model);
}

// The generator starts from the same seed on every call, so the movers of a run with 200 get the
// same places as the first 200 of a run with 400.
bench::Timing TimeMovers(int movers) {
    OpenLevel("bumpy.wmb");
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(-700, 700);
    std::vector<ENTITY*> entities;
    for (int i = 0; i < movers; ++i)
        entities.push_back(CreateWithShape("cube.mdl", {place(random), place(random), 40}));
    const CollisionMode glide = GLIDE | IGNORE_ME | USE_BOX;
    const auto steps = [&] {
        for (int step = 0; step < 10; ++step) {
            // The sideways part alternates between -8 and 8 and cancels out over ten steps, while
            // each step also asks for 5 along y and 6 down. The downward part presses the movers
            // towards the bumps, so that they have something to glide on.
            const VECTOR way = Vec_FloatToVar({step % 2 ? 8.0f : -8.0f, 5, -6});
            for (ENTITY* entity : entities) Move_Entity(entity, nullptr, &way, glide);
        }
    };
    return {Str_Format("10 steps of %d gliding movers", movers), bench::Seconds(steps, 3)};
}

void MeasureSharing() {
    OpenLevel("bumpy.wmb");
    // Holds the addresses only to count them: a mesh that many containers share falls together
    // into one entry.
    std::unordered_set<const CollisionMesh*> meshes;
    const auto create = [] {
        for (int i = 0; i < 1000; ++i)
            CreateWithShape("ball.mdl", {float(i % 40) * 30 - 600, float(i / 40) * 30 - 600, 100});
    };
    // Asked for a single run, because another one would add 1000 more entities to the level.
    const bench::Timing creation = {"create 1000 entities of a 5000-triangle model", bench::Seconds(create, 1)};
    for (const ModelContainer& container : Container_List()) {
        if (const auto mesh = container.GetPolygonShape().GetSolidMesh()) meshes.insert(mesh->mesh);
    }
    bench::ReportFigure("collision meshes among 1000 entities of one model", double(meshes.size()), "meshes");
    bench::ReportFigure(creation.what, creation.seconds * 1000, "ms");
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    engine_state.video = false;
    Res_Init();
    if (!EngVar_RegisterAll() || !World_Open(64)) return 1;
    Script_Hooks().level_loaded = Level_IsLoaded;
    Ode_Start();
    ev::max_entities = Var_FromInt(4000);
    // These buffers live until main returns, longer than the measurements that load from them by
    // name.
    Bytes cube = ModelBuilder::Cube().Build(), ball = ModelBuilder().AddSphere({}, 16, 50).Build();
    Bytes bumpy = BumpyLevel();
    Res_AddBuffer("cube.mdl", cube.data(), cube.size());
    Res_AddBuffer("ball.mdl", ball.data(), ball.size());
    Res_AddBuffer("bumpy.wmb", bumpy.data(), bumpy.size());

    bench::Report(TimeTraces(317, false), TimeTraces(32, false), 3);
    bench::Report(TimeTraces(317, true), TimeTraces(32, true), 3);
    const auto [engine, bare] = TimeRays(317);
    bench::Report(engine, bare, 3);
    // Passed as functions and not as finished timings, so that the runs of both sides can
    // alternate.
    bench::ReportInTurns([] { return TimeMovers(400); }, [] { return TimeMovers(200); }, 2.3);
    MeasureSharing();
}
