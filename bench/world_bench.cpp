// How the cost of creating and moving entities, and of loading a level, grows with their numbers.
#include "base/text.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "support/bench.h"
#include "support/level_builder.h"
#include "support/model_builder.h"
#include "world/entity/entity_pool.h"
#include "world/entity/lifecycle.h"
#include "world/level/level.h"
#include "world/model/model_table.h"
#include "world/world.h"

namespace tesmar {
namespace {

// main registers a file for each of these numbers, so TimeCreation can't ask for more models than
// this.
constexpr int kModels = 2000;

std::string ModelName(int number) { return Str_Format("model%d.mdl", number); }

void Load(const char* level) {
    if (!Level_Load(level)) std::abort();
}

/// The model that is asked for is the last that was loaded: the worst for a search.
bench::Timing TimeCreation(int models) {
    Load("");
    // Loading the models and building the name stay outside the timed part.
    for (int i = 0; i < models; ++i) Model_Load(ModelName(i), 0);
    const std::string name = ModelName(models - 1);
    // The entities are cleared within each run. Without that, five runs would pile up 10,000 of
    // them, beyond the limit of 4000 that main sets.
    return {Str_Format("create 2000 entities among %d models", models), bench::Seconds([&] {
                for (int i = 0; i < 2000; ++i) Ent_CreateCore({.file = name});
                Ent_ClearForLoad();
            })};
}

bench::Timing TimeFrames(int entities) {
    Load("rooms.wmb");
    const std::string name = ModelName(0);
    for (int i = 0; i < entities; ++i) {
        // Spreads the entities over x from -450 to 449 and y from -200 to 199, all at one height:
        // entity 100 stands at (250, -100, 64). The pattern repeats after 3600, so the last 400 of
        // 4000 share their places with the first.
        Ent_CreateCore(
            {.file = name,
             .position = {Var_FromInt(i * 7 % 900 - 450), Var_FromInt(i * 13 % 400 - 200), Var_FromInt(64)}});
    }
    return {Str_Format("20 frames of %d moving entities", entities), bench::Seconds([&] {
                for (int frame = 0; frame < 20; ++frame) {
                    for (ENTITY* entity = Ent_Next(nullptr); entity; entity = Ent_Next(entity)) {
                        // Even frames step back and odd ones forward, so after 20 frames each
                        // entity's own steps cancel out and the next run doesn't start further
                        // away. The pan just keeps growing.
                        entity->pos.x += frame % 2 ? kVarOne : -kVarOne;
                        entity->angle.pan += kVarOne;
                    }
                    World_UpdateEntities();
                }
            })};
}

Bytes LevelOfMeshes(int meshes) {
    LevelBuilder level;
    level.Plan().lightmaps = false;
    const Surface stone = level.AddTexture("stone", SkinImage::Solid(0x808080));
    for (int i = 0; i < meshes; ++i) {
        // Rows of 50 at a spacing of 100, which leaves gaps of 36 between ramps 64 wide: mesh 123
        // starts at (2300, 200, 0).
        const Vec3 corner = {float(i % 50) * 100, float(i / 50) * 100, 0};
        level.AddRamp({corner, corner + Vec3{64, 64, 32}}, {1, 0, 0}, stone);
    }
    return level.Build();
}

bench::Timing TimeLevel(int meshes, Bytes& file) {
    const std::string name = Str_Format("meshes%d.wmb", meshes);
    // The bytes stay with the caller, which keeps them until the timing is over. The mesh count in
    // the name keeps the two levels apart.
    Res_AddBuffer(name, file.data(), file.size());
    return {Str_Format("load a level of %d meshes", meshes), bench::Seconds([&] { Load(name.c_str()); })};
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    engine_state.video = false;
    Res_Init();
    if (!EngVar_RegisterAll() || !World_Open(64)) return 1;
    // Has to cover the largest number of entities that a benchmark below holds at once, the 4000
    // of TimeFrames.
    ev::max_entities = Var_FromInt(4000);
    Bytes cube = ModelBuilder::Cube().Build(), rooms = LevelBuilder::TwoRooms().Build();
    // All the names share the bytes of one cube, so the models differ in name alone.
    for (int i = 0; i < kModels; ++i) Res_AddBuffer(ModelName(i), cube.data(), cube.size());
    Res_AddBuffer("rooms.wmb", rooms.data(), rooms.size());

    // Both sides create 2000 entities, so a ratio near 1 means that the number of models hardly
    // matters. C++ doesn't fix which argument is evaluated first, so each measurement loads its
    // own level.
    bench::Report(TimeCreation(kModels), TimeCreation(2), 1.5);
    bench::Report(TimeFrames(4000), TimeFrames(1000), 4.5);
    Bytes large = LevelOfMeshes(2000), small = LevelOfMeshes(500);
    // Without a target this row only informs.
    bench::Report(TimeLevel(2000, large), TimeLevel(500, small));
}
