// Options whose effect a script or a player can see: the size setting, small textures, and the monitor to use.
#include <gtest/gtest.h>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

TEST(Options, SizeTheEngineAndItsTextures) {
    ScriptTest test("main.wdl", R"(
        include <expect.wdl>;
        function main() {
            wait(1);
            expect(max_entities, 200);
            expect(d3d_texlimit, 256);
            expect(d3d_texmax, 256);
            sys_exit(NULL);
        })");
    test.With("video").With("options -NX8 -V3D").Run();
}

TEST(Options, AMonitorThatIsNotThereFindsNoDevice) {
    ScriptTest test("main.wdl", "function main() { wait(1); sys_exit(NULL); }");
    test.With("video").With("options -MON2").With("box ok Can't find compatible DirectX devices");
    test.With("box ok Cancelled").With("status 1").Run();
}

}  // namespace
}  // namespace tesmar
