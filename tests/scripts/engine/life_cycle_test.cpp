// Opening, running and closing the engine, as a host sees it.
#include <gtest/gtest.h>
#include <windows.h>

#include "scripts/harness/hosted_engine.h"
#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

constexpr char kEmptyScript[] = "var unused;";

TEST(LifeCycle, TheHostReadsTheBlockAndPacesTheFrames) {
    static_assert(sizeof(ENGINE_VARS) == 700 * 4 && offsetof(ENGINE_VARS, hWnd) == 680 * 4);
    HostedEngine engine;
    engine.folder.Write("main.wdl", kEmptyScript);
    ASSERT_TRUE(engine.Open("main.wdl"));
    var* const* word = reinterpret_cast<var**>(engine.vars);
    EXPECT_EQ(*word[27], 512000);
    EXPECT_EQ(std::vector(word[112], word[112] + 3), (std::vector{800 * 1024, 600 * 1024, 0}));

    *engine.vars->fps_max = VAR_FROM(60);
    *engine.vars->fps_lock = VAR_FROM(1);
    ASSERT_TRUE(engine.Frames());
    const var ticks_before = *engine.vars->total_ticks;
    const DWORD start = GetTickCount();
    ASSERT_TRUE(engine.Frames(120));
    const int milliseconds = GetTickCount() - start;
    EXPECT_EQ(*engine.vars->time_step, 273);
    EXPECT_EQ(*engine.vars->total_frames, VAR_FROM(121));
    EXPECT_GE(milliseconds, 1800);  // Only a busy machine makes it longer.
    EXPECT_NEAR(VAR_TO_FLOAT(*engine.vars->total_ticks - ticks_before) * 62.5, milliseconds, 500);

    EXPECT_EQ(engine.Close(), 1) << "the log";
    EXPECT_FALSE(engine.Frames());
}

TEST(LifeCycle, ClosingTheWindowShutsDownInOrder) {
    ScriptTest("main.wdl", R"(var unused;
        //@ at 3 close
        //@ log Start Window opened
        //@ log Z7 Engine V7.80.1
        //@ log objects
        //@ log Main loop at
        //@ log Server started at
        //@ log Client started at
        //@ log Normal exit at
        //@ log "\nClose level,DLL"
        //@ log ",objects\nFree input,funcs,panels,defs,syns,views,strings,vars..ok"
        //@ log "\nFree sounds,bmaps,fonts,hash,defs1,script..ok"
        //@ log "\nClose dx,multimedia,D3D,engine"
        //@ log "..ok"
        //@ log "\nClose window at")")
        .Run();
}

TEST(LifeCycle, AnUnknownKindOfFileFailsTheStart) {
    ScriptTest("main.txt", R"(
        //@ log Unknown file format: MAIN.TXT
        //@ box ok Error E355: Startup failure
        //@ log Close window at
        //@ status 1)")
        .Run();
}

}  // namespace
}  // namespace tesmar
