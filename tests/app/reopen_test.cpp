// Here the engine is linked into the test, which can therefore look into its heap.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/entry_points.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"

namespace tesmar {
namespace {

// State that outlived a run would show in the next: main adds 1 to fps_min, so a value carried
// over would give 6 in the second run instead of 5.
TEST(Reopen, TenRunsStartAlikeAndLeaveNoBlockBehind) {
    ASSERT_TRUE(File_Replace("reopen.wdl", AsBytes(R"(
        var numbers[50];
        string greeting = "hello";
        function idle() { while (1) { wait(1); } }
        function main() { fps_min += 1; execute("numbers[3] = 4"); idle(); })")));
    for (int run = 0; run < 10; ++run) {
        ASSERT_TRUE(engine_open("reopen.wdl -NV -NS -NJ -NWND -EQ -E0", 0));
        for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(engine_frame());
        EXPECT_EQ(ev::fps_min, Var_FromInt(5));
        EXPECT_EQ(ev::total_frames, Var_FromInt(3));
        // Proves that the count sees the engine's blocks at all; otherwise the zero after closing
        // would mean nothing.
        EXPECT_GT(Mem_BlockCount(), 0u);
        engine_close();
        ASSERT_EQ(Mem_BlockCount(), 0u) << "after run " << run;
    }
    DeleteFileA("reopen.wdl");
}

}  // namespace
}  // namespace tesmar
