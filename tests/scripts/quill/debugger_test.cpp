// Breakpoints and steps in a Quill program, driven from outside as a debugger would.
#include <gtest/gtest.h>
#include <windows.h>

#include "scripts/harness/hosted_engine.h"

namespace tesmar {
namespace {

std::string Title(HWND window) {
    char text[300] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

/// Answers each stop with the next command, from a timer that the paused frames dispatch.
struct Commander {
    Commander(HostedEngine& hosted, std::vector<int> steps) : engine(hosted), commands(std::move(steps)) {
        current = this;
        timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK { current->Answer(); });
    }
    ~Commander() { KillTimer(nullptr, timer); }

    void Answer() {
        if (*engine.vars->debug_mode != VAR_FROM(1)) return;
        titles.push_back(Title(static_cast<HWND>(engine.vars->hWnd)));
        EXPORTED(engine_debugposition)(nullptr, nullptr, &line);
        EXPORTED(engine_debugstep)(titles.size() <= commands.size() ? commands[titles.size() - 1] : -1);
    }

    static inline Commander* current;
    HostedEngine& engine;
    std::vector<int> commands;
    UINT_PTR timer;
    std::vector<std::string> titles;
    int line = 0;
};

TEST(QuillDebugger, AMarkedLineStopsAndStepsGoOnLineByLine) {
    HostedEngine engine;
    engine.folder.Write("lib.c", "int twice(int n) {\r\n\treturn 2 * n;\r\n}\r\n");
    engine.folder.Write("main.c", R"(#include <default.c>
        #include "lib.c"
        int count;
        void ticker() { while (1) wait(1); }
        void main() {
            count = 1; //!
            ticker();
            wait(100);
            count = twice(count);
        })");
    ASSERT_TRUE(engine.Open("main.c -DEBUG"));
    const HWND window = static_cast<HWND>(engine.vars->hWnd);
    const std::string title = Title(window);

    Commander commander(engine, {3, 3, 3, 2, 2, 0});
    ASSERT_TRUE(engine.Frames(2));
    EXPECT_EQ(commander.titles, (std::vector<std::string>{"MAIN.C,6: count = 1; //!", "MAIN.C,7: ticker();",
                                                          "MAIN.C,8: wait(100);", "MAIN.C,9: count = twice(count);",
                                                          "lib.c,1: int twice(int n) {", "lib.c,2: return 2 * n;"}));
    EXPECT_EQ(commander.line, 2);
    EXPECT_EQ(Title(window), title);
    EXPECT_EQ(*static_cast<int*>(EXPORTED(engine_getobj)("count")), 2);
}

TEST(QuillDebugger, AHostDebugsAWinMainProgramItself) {
    static std::vector<int> lines;
    const auto on_break = +[](const char*, int line) {
        lines.push_back(line);
        EXPORTED(engine_debugstep)(lines.size() < 2 ? 3 : 0);
    };
    HostedEngine engine;
    engine.folder.Write("tool.c", "#include <runtime.h>\nint x;\nvoid WinMain() {\nx = 1;\nx = 2;\nx = 3;\n}");
    ASSERT_TRUE(engine.Open("tool.c", kUnattendedOptions, reinterpret_cast<intptr_t>(on_break)));
    EXPECT_EQ(EXPORTED(engine_debugbreakpoint)("tool.c", 4, 1), 2);
    EXPECT_FALSE(engine.Frames());
    EXPECT_EQ(lines, (std::vector{4, 5}));
}

TEST(QuillDebugger, NamesTheGlobalAndTheFunctionAtAnAddress) {
    HostedEngine engine;
    engine.folder.Write("main.c", R"(#include <default.c>
        long score[4];
        int triple(int n) { return 3 * n; }
        void main() { wait(100); })");
    ASSERT_TRUE(engine.Open("main.c"));
    ASSERT_TRUE(engine.Frames());

    void* score = EXPORTED(engine_getobj)("score");
    char* name = nullptr;
    int type = -1;
    EXPECT_EQ(EXPORTED(engine_getvarinfo)(score, &name, &type, nullptr), score);
    EXPECT_STREQ(name, "score");
    EXPECT_EQ(type, 4);

    auto* triple = static_cast<char*>(EXPORTED(engine_getscript)("triple"));
    ASSERT_NE(triple, nullptr);
    EXPECT_EQ(EXPORTED(engine_getscriptinfo)(triple + 1, &name), triple);
    EXPECT_STREQ(name, "triple");
    EXPECT_EQ(EXPORTED(engine_getscriptinfo)(score, nullptr), nullptr);
}

}  // namespace
}  // namespace tesmar
