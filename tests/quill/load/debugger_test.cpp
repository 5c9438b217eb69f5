// Breakpoints and steps in running code.
#include <algorithm>

#include "running_program.h"

namespace tesmar::quill {
namespace {

constexpr char kSource[] = R"(double half(double x) {
    return x / 2;
}
double run(long n) {
    double sum = 0;
    if (n > 5)
        sum = 100;
    sum += half(n);

    sum += half(1);
    return sum;
})";

class Debugger : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.Load(kSource, {.debug_info = true})) << program.output;
        // Each stop is noted and answered at once with the current mode, so a call runs to its end
        // without waiting.
        program.module->AttachDebugger([this](const std::string&, int32_t line) {
            stops.push_back(line);
            debugger().Step(mode);
        });
    }

    CDebugger& debugger() { return *program.module->debugger(); }

    /// The lines at which a call stops, when each stop is answered with `answer`.
    std::vector<int> Stops(StepMode answer) {
        mode = answer;
        EXPECT_EQ(program.Find<double(int)>("run")(3), 2.0);
        return std::exchange(stops, {});
    }

    RunningProgram program;
    StepMode mode = StepMode::Run;
    std::vector<int> stops;
};

TEST_F(Debugger, StopsAtBreakpointsUntilTheyAreRemoved) {
    const Bytes code(program.module->Code().begin(), program.module->Code().end());
    // A blank line has no code to stop at, and other.c is no file of this program.
    EXPECT_FALSE(debugger().SetBreakpoint("", 9, true));
    EXPECT_FALSE(debugger().SetBreakpoint("other.c", 2, true));
    ASSERT_TRUE(debugger().SetBreakpoint("", 2, true));
    ASSERT_TRUE(debugger().SetBreakpoint("", 11, true));
    EXPECT_EQ(Stops(StepMode::Run), (std::vector{2, 2, 11}));

    debugger().SetBreakpoint("", 2, false);
    EXPECT_EQ(Stops(StepMode::Stop), std::vector{11});
    EXPECT_TRUE(std::ranges::equal(code, program.module->Code()));
}

TEST_F(Debugger, StepsOverOrIntoCalls) {
    debugger().SetBreakpoint("", 5, true);
    EXPECT_EQ(Stops(StepMode::Over), (std::vector{5, 6, 8, 10, 11, 12}));
    EXPECT_EQ(Stops(StepMode::Into), (std::vector{5, 6, 8, 1, 2, 3, 8, 10, 1, 2, 3, 10, 11, 12}));
}

}  // namespace
}  // namespace tesmar::quill
