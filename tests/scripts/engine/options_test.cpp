// Options whose effect a script or a player can see: the size setting, small textures, the monitor to use, and the
// save folder.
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

// A save folder that cannot be made stops the start with its name, before anything is written elsewhere.
TEST(Options, ASaveFolderThatCannotBeMadeStopsTheStart) {
    const char* folders[] = {
        "blocker",         // a file of that name
        "blocker\\games",  // inside a file
        "missing\\games",  // inside a folder that is not there
    };
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        ScriptTest test("main.wdl", "function main() { sys_exit(NULL); }");
        test.folder.Write("blocker", "a file");
        test.With(std::string("options -DIR ") + folder);
        test.With(std::string("box ok \\") + folder + ": Can't create save folder");
        test.With("status 1").With("file blocker is a file").With("file tsmlog.txt absent").Run();
    }
}

}  // namespace
}  // namespace tesmar
