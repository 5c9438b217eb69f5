// A level's textures on a real device: loaded with the level, and made again after a change of mode.
#include <gtest/gtest.h>

#include "scripts/harness/script_test.h"
#include "support/level_builder.h"

namespace tesmar {
namespace {

// Builds a stone room under a sky ceiling and runs a script that loads it with video on. The
// script expects the sky cube and one level mesh, the mesh again after video_switch, and, once the
// level is unloaded, no sky cube and texture counters at zero.
TEST(LevelTextures, AreOnTheDeviceForAsLongAsTheirLevel) {
    LevelBuilder level;
    // 48 by 8 texels make six square frames of 8 by 8, the count that ent_frames must give.
    const Surface sky = level.AddTexture("clouds", SkinImage::Solid(0x4080FF, 48, 8)).With(SurfaceFlag::kSky);
    level.AddRoom({{-64, -64, 0}, {64, 64, 64}}, level.AddTexture("stone", SkinImage::Solid(0xFF0000, 64, 64)))
        .ceiling = sky;
    ScriptTest test("main.c", R"(
        //@ video
        //@ log 1 lmaps 2 textures 1 meshes 12 faces
        #include "expect.h"
        void main() {
            level_load("room.wmb");
            expect(ent_frames(sky_cube_level), 6);
            expect(sky_cube_level.flags2, SKY | CUBE | SHOW);
            expect_true(d3d_texsurfs >= 8 && d3d_texsmaps >= 192);
            expect_true(ent_mesh(NULL, 0) != NULL && ent_mesh(NULL, 1) == NULL);
            video_switch(6, 0, 2);
            wait(1);
            expect_true(ent_mesh(NULL, 0) != NULL);
            level_load(NULL);
            expect_true(sky_cube_level == NULL);
            expect(d3d_texsurfs + d3d_texsmaps, 0);
            sys_exit(NULL);
        })");
    test.folder.Write("room.wmb", level.Build());
    test.Run();
}

}  // namespace
}  // namespace tesmar
