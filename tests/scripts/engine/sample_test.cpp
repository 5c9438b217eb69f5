// The sample that `make run` plays: it shows its sky, and closing the window ends it.
#include <gtest/gtest.h>

#include "../harness/script_test.h"

namespace tesmar {
namespace {

TEST(Sample, DawnColoursTheSkyUntilTheWindowCloses) {
    const auto sample = ReadWholeFile(ScriptsFolder() / "../../samples/dawn/main.wdl");
    ASSERT_TRUE(sample);
    ScriptTest("main.wdl", *sample + R"(
        starter look { wait(5); file_for_screen("sky.png", -1); })")
        .With("video")
        .With("at 10 close")
        .With("area sky.png 0 0 800 600 none 0 0 0")
        .With("area sky.png 0 0 800 600 none 1 1 1")
        .Run();
}

}  // namespace
}  // namespace tesmar
