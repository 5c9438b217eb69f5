// Opening, running and closing the engine, as a host sees it.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/window/messages.h"
#include "base/text.h"
#include "scripts/harness/hosted_engine.h"
#include "scripts/harness/script_test.h"
#include "scripts/net/relay.h"

namespace tesmar {
namespace {

// Without a main function nothing in the script ends the engine, so the test decides when it
// closes.
constexpr char kEmptyScript[] = "var unused;";

TEST(LifeCycle, TheHostReadsTheBlockAndPacesTheFrames) {
    // The block is 700 slots of 4 bytes, which holds only where a pointer has 32 bits. The
    // indexing by word below relies on it.
    static_assert(sizeof(ENGINE_VARS) == 700 * 4 && offsetof(ENGINE_VARS, hWnd) == 680 * 4);
    HostedEngine engine;
    engine.folder.Write("main.wdl", kEmptyScript);
    ASSERT_TRUE(engine.Open("main.wdl"));
    var* const* word = reinterpret_cast<var**>(engine.vars);
    // A var counts in 1/1024, so this is 500. The slot after it points to three vars in a row, not
    // to one.
    EXPECT_EQ(*word[27], 512000);
    EXPECT_EQ(std::vector(word[112], word[112] + 3), (std::vector{800 * 1024, 600 * 1024, 0}));

    *engine.vars->fps_max = VAR_FROM(60);
    *engine.vars->fps_lock = VAR_FROM(1);
    // This frame runs under the new limits before the clock is read, and it is the one that makes
    // the total 121 after 120 more.
    ASSERT_TRUE(engine.Frames());
    const var ticks_before = *engine.vars->total_ticks;
    const DWORD start = GetTickCount();
    ASSERT_TRUE(engine.Frames(120));
    const int milliseconds = GetTickCount() - start;
    // A tick is 62.5 ms. At 60 frames a second a frame lasts 16.67 ms or 0.2667 ticks, times 1024
    // is 273.07, kept as 273.
    EXPECT_EQ(*engine.vars->time_step, 273);
    EXPECT_EQ(*engine.vars->total_frames, VAR_FROM(121));
    // 120 frames at 60 a second take 2000 ms; the bound leaves a tenth for coarse clocks.
    EXPECT_GE(milliseconds, 1800);  // Only a busy machine makes it longer.
    EXPECT_NEAR(VAR_TO_FLOAT(*engine.vars->total_ticks - ticks_before) * 62.5, milliseconds, 500);

    EXPECT_EQ(engine.Close(), 1) << "the log";
    EXPECT_FALSE(engine.Frames());
}

TEST(LifeCycle, ClosingTheWindowShutsDownInOrder) {
    // Each log directive must match after the one before it, so their sequence is the check of the
    // order. Moving one changes what the test demands.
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

TEST(LifeCycle, AScriptErrorIsInTheErrorFileAndNothingRuns) {
    ScriptTest("main.wdl", R"(var fine;
        function main() { diag("ran"); nonsense; }
        //@ file tsmerr.txt has MAIN.WDL 2:
        //@ no-log Main loop
        //@ box ok Error E355: Startup failure
        //@ status 1)")
        .Run();
}

TEST(LifeCycle, TheMainFilesFolderBecomesTheCurrentOne) {
    HostedEngine engine;
    // The include gives a bare file name, so it is found only if the folder of the main file is
    // searched. The 25 read below proves that it was.
    engine.folder.Write("my game/level one.wdl", "include <part.wdl>;");
    engine.folder.Write("my game/part.wdl", "var fps_max = 25;");
    // The inner quotes keep the path with its spaces one argument.
    ASSERT_TRUE(engine.Open("\"my game\\level one.wdl\""));
    EXPECT_EQ(*engine.vars->fps_max, VAR_FROM(25));
    EXPECT_STREQ(engine.vars->app_name->text, "LEVEL ONE");
    EXPECT_TRUE(Str_EndsWith(engine.vars->work_dir->text, "\\my game\\"));
}

TEST(LifeCycle, AnOverlongCommandLineIsCut) {
    HostedEngine engine;
    engine.folder.Write("main.wdl", kEmptyScript);
    ASSERT_TRUE(engine.Open("main.wdl", kUnattendedOptions + (" -d " + std::string(5000, 'x'))));
    EXPECT_EQ(std::strlen(engine.vars->command_str->text), 1023u);
}

TEST(LifeCycle, ShutdownRunsOnceWhoeverDestroysTheWindow) {
    HostedEngine engine;
    engine.folder.Write("main.wdl", kEmptyScript);
    ASSERT_TRUE(engine.Open("main.wdl") && engine.Frames());
    const auto window = static_cast<HWND>(engine.vars->hWnd);
    // A second start-up message to a running engine must not start it again; the log is searched
    // below for a single "Running MAIN.WDL".
    SendMessageA(window, kMsgStartUp, 0, 0);
    DestroyWindow(window);
    EXPECT_FALSE(engine.Frames());

    // Opened before Close, so that a shutdown which closed every open stream would make the fclose
    // below fail.
    FILE* own_file = std::fopen("host.txt", "w");
    engine.Close();
    engine.Close();
    EXPECT_EQ(std::fclose(own_file), 0) << "the host's files are not the engine's to close";
    const std::string log = engine.folder.Log();
    for (const char* once : {"Running MAIN.WDL", "Close level"}) {
        // First and last match being the same means exactly one. The test against npos comes first
        // because a missing text would give npos for both.
        EXPECT_TRUE(log.find(once) != log.npos && log.find(once) == log.rfind(once)) << once;
    }
}

TEST(LifeCycle, AHostMayPutItsOwnProcedureInOnMessage) {
    // Static, because a lambda must capture nothing to convert to a WNDPROC, and it can still read
    // a static variable.
    static WNDPROC engine_procedure;
    HostedEngine engine;
    engine.folder.Write("main.wdl", kEmptyScript);
    ASSERT_TRUE(engine.Open("main.wdl"));
    const auto window = static_cast<HWND>(engine.vars->hWnd);
    // A reference into the engine's own slot: writing it installs the procedure, and reading it at
    // the end shows what the engine put back.
    auto& on_message = *reinterpret_cast<WNDPROC*>(engine.vars->on_message);
    engine_procedure = on_message;
    ASSERT_TRUE(engine_procedure);
    on_message = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) CALLBACK -> LRESULT {
        return message == WM_APP ? *reinterpret_cast<int*>(lparam) : engine_procedure(window, message, wparam, lparam);
    };
    int answer = 42;
    EXPECT_EQ(SendMessageA(window, WM_APP, 0, reinterpret_cast<LPARAM>(&answer)), 42);
    // With an lparam of 0 the host's procedure reads through a null pointer. The engine has to
    // catch that, report it in a box, restore its own procedure and go on with frames.
    SendMessageA(window, WM_APP, 0, 0);
    EXPECT_EQ(engine.TakeBoxes(), std::vector<std::string>{"Error E1513: Crash in on_message"});
    EXPECT_EQ(on_message, engine_procedure);
    EXPECT_TRUE(engine.Frames());
}

TEST(LifeCycle, ADedicatedServerAndConsoleModeRunWithoutADevice) {
    // A port of its own: a server that cannot bind the usual one, taken by a test beside it, runs as a client.
    const std::string script = Str_Format(R"(var video_screen = 0; function main() { wait(2); sys_exit(NULL); }
        //@ without -NV
        //@ log Client started at
        //@ again
        //@ without -NV
        //@ options -SV -PORT %u
        //@ file tsmlog_sv.txt has Server started at
        //@ no-log Client started at)",
                                          FreeUdpPort());
    // Two runs of one script: the first must log a client, the second, after "again", a server and
    // no client. The server's log is a file of its own.
    ScriptTest("main.wdl", script).Run();
}

TEST(LifeCycle, EscapeDuringStartUpCancels) {
    HostedEngine engine;
    engine.folder.Write("main.wdl", kEmptyScript);
    static HHOOK hook;
    auto press_escape_when_compiling = [](int code, WPARAM wparam, LPARAM lparam) CALLBACK {
        const auto* sent = reinterpret_cast<CWPSTRUCT*>(lparam);
        // The message is checked first, since lParam is a text only for this one. It also keeps
        // the WM_CHAR sent below, which passes through this hook as well, from sending another.
        if (sent->message == kMsgStatusText && Str_StartsWith(reinterpret_cast<char*>(sent->lParam), "\nCompiling")) {
            // SendMessage returns only when the key has been handled, so Escape arrives in the
            // middle of Open, before compiling goes on.
            SendMessageA(sent->hwnd, WM_CHAR, VK_ESCAPE, 0);
        }
        return CallNextHookEx(hook, code, wparam, lparam);
    };
    // Must be in place before Open, which does the whole start-up. The thread id limits the hook
    // to this thread, so no module handle is needed.
    hook = SetWindowsHookExA(WH_CALLWNDPROC, press_escape_when_compiling, nullptr, GetCurrentThreadId());
    EXPECT_FALSE(engine.Open("main.wdl"));
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(engine.TakeBoxes(), std::vector<std::string>{"Error E1: Cancelled"});
    EXPECT_NE(engine.folder.Log().find("\nShutdown"), std::string::npos);
}

TEST(LifeCycle, OnlySixtyFourPluginsAreLoaded) {
    ScriptTest test("main.wdl", "function main() { sys_exit(NULL); }");
    // Seventy plugins, 10 to 79. The first 64 end at 73, so 73 must open and 74 must not. Two
    // digits throughout make the order by name the order by number.
    for (int number = 10; number < 80; ++number)
        test.folder.AddPlugin("current", Str_Format("tesmar_plugins/%d.dll", number));
    test.With("log 73.dll opened").With("no-log 74.dll").Run();
}

TEST(LifeCycle, AnUnknownKindOfFileFailsTheStart) {
    // The start fails on the file's extension, yet the log must still reach the closing of the
    // window, so a failed start also goes through shutdown.
    ScriptTest("main.txt", R"(
        //@ log Unknown file format: MAIN.TXT
        //@ box ok Error E355: Startup failure
        //@ log Close window at
        //@ status 1)")
        .Run();
}

}  // namespace
}  // namespace tesmar
