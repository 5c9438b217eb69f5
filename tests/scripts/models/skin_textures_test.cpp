// The colours that the skins of each format have once they are textures.
#include <gtest/gtest.h>

#include "scripts/harness/script_test.h"
#include "support/model_builder.h"
#include "support/terrain_builder.h"

namespace tesmar {
namespace {

// Each file is checked before and after video_switch, and each time ent_purge comes before the
// skin is read. The alpha argument of pixel_to_vec is NULL, so only the colour counts, even for
// the translucent skin.
TEST(SkinTextures, HaveTheirColourAfterAPurgeAndADeviceReset) {
    ScriptTest test("main.wdl", R"(
        //@ video
        include <expect.wdl>;
        var color[3];
        bmap* skin;

        function check(file) {
            you = ent_create(file, nullvector, NULL);
            ent_preload(you);
            ent_purge(you);
            skin = ent_getskin(you, 1);
            var format;
            format = bmap_lock(skin, 0);
            pixel_to_vec(color, NULL, format, pixel_for_bmap(skin, 1, 1));
            bmap_unlock(skin);
            expect_vec(color, vector(0, 136, 255), 15);  // One step of a 4-bit channel.
        }

        function check_all() {
            check("true.mdl");
            check("mips.mdl");
            check("old.mdl");
            check("land.hmp");
        }

        function main() {
            level_load("");
            wait(3);
            check_all();
            video_switch(5, 0, 0);
            wait(3);
            check_all();
            level_load("");
            wait(3);
            sys_exit(NULL);
        })");
    // Red 255, green 136, blue 0. The script expects vector(0, 136, 255) because its colours run
    // blue, green, red.
    const SkinImage orange = SkinImage::Solid(0xFF8800);
    // The deduced return type is a value, so the result does not refer to the local builder.
    const auto box_with = [](ImportedSkin skin) {
        ModelBuilder builder;
        builder.AddSkin(std::move(skin));
        return builder.AddBox({}, {1, 1, 1});
    };
    ImportedSkin mipped = orange.Encode();
    mipped.has_mips = true;
    // Levels of 64, 16, 4 and 1 pixels at three bytes each, 255 bytes in all. The bytes that
    // resize adds are zero, so a texture filled from a smaller level would come out black, not
    // orange.
    mipped.data.resize((64 + 16 + 4 + 1) * 3);

    test.folder.Write("true.mdl", box_with(orange.Encode()).Build());
    test.folder.Write("mips.mdl", box_with(mipped).BuildClassic("MDL5"));
    test.folder.Write("old.mdl", box_with(orange.Translucent(128).Encode(false)).BuildClassic("MDL3"));
    test.folder.Write("land.hmp", TerrainBuilder(40, 40).AddSkin(orange.Encode(false)).Build());
    test.Run();
}

}  // namespace
}  // namespace tesmar
