// How the cost of loading grows with the frames of a skeleton and with the size of a terrain.
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "support/bench.h"
#include "support/model_builder.h"
#include "support/terrain_builder.h"
#include "world/level/level.h"
#include "world/model/model_table.h"
#include "world/world.h"

namespace tesmar {
namespace {

/// 5000 vertices, each weighted to two of 32 bones.
Bytes SkinnedModel(int frame_count) {
    constexpr int kBones = 32;
    ModelBuilder builder;
    // The bones stand in a column one unit apart, and each is given the index before its own: -1
    // for the first, 30 for the last.
    for (int bone = 0; bone < kBones; ++bone) builder.AddBone("bone", {0, 0, float(bone)}, bone - 1);
    builder.AddSphere({}, 50, 100);
    // The bound has to equal 50 * 100, the sphere's two counts. The two weights add up to 1, and
    // the modulo wraps, so vertex 31 goes to bones 31 and 0.
    for (uint32_t vertex = 0; vertex < 5000; ++vertex) {
        builder.AddWeight(vertex, vertex % kBones, 0.7f).AddWeight(vertex, (vertex + 1) % kBones, 0.3f);
    }
    for (int frame = 0; frame < frame_count; ++frame) builder.AddBoneFrame("walk", {{1, {float(frame), 0, 0}}});
    return builder.Build();
}

// The mark is set once, before the timing. Each run frees back to it, so the next one has to load
// the file anew, and a load without a mesh aborts instead of passing for a quick one.
bench::Timing TimeLoading(const char* what, const char* name, Bytes& file) {
    Res_AddBuffer(name, file.data(), file.size());
    Level_Mark();
    return {what, bench::Seconds([&] {
                if (!Model_Mesh(Model_Load(name, 0))) std::abort();
                Level_FreeToMark();
            })};
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    engine_state.video = false;
    Res_Init();
    if (!EngVar_RegisterAll() || !World_Open(64) || !Level_Load("")) return 1;

    Bytes long_walk = SkinnedModel(300), short_walk = SkinnedModel(100);
    // Three times the frames should cost about three times as much; 3.5 leaves some room above
    // that.
    bench::Report(TimeLoading("import 300 bone frames", "long.mdl", long_walk),
                  TimeLoading("import 100 bone frames", "short.mdl", short_walk), 3.5);

    Bytes large = TerrainBuilder(513, 513).Build(), small = TerrainBuilder(257, 257).Build();
    bench::Report(TimeLoading("load a terrain of 513 x 513", "large.hmp", large),
                  TimeLoading("load a terrain of 257 x 257", "small.hmp", small));
}
