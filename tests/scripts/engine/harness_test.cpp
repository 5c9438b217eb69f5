// The harness must be able to fail: each of its checks is shown a run that does not meet it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

/// Runs a script, and gives its failures as "line: reason".
std::vector<std::string> FailuresOf(const std::string& script) {
    testing::TestPartResultArray results;
    const auto here = std::source_location::current();
    {
        // While this object lives, failures on this thread go into results and do not fail the
        // running test. The inner block ends its life before the caller's own expectations run.
        const testing::ScopedFakeTestPartResultReporter catcher(&results);
        ScriptTest("main.wdl", script, here).Run();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult& result = results.GetTestPartResult(i);
        const std::string_view message = result.message();
        // Keeps what follows the first line of the message. Without a line break, find gives npos,
        // npos + 1 wraps to 0, and the whole message stays.
        failures.push_back(std::to_string(result.line_number() - here.line() + 1) + ": " +
                           std::string(message.substr(message.find('\n') + 1)));
    }
    return failures;
}

TEST(Harness, ReportsExpectationsThatFailOrAreNeverReached) {
    const std::vector<std::string> expected = {"4: got 2.000, expected 3.000", "5: got 'a'",
                                               "6: got 3.000, expected 4.000", "8: never reached (1 such lines)"};
    EXPECT_EQ(FailuresOf(R"(include <expect.wdl>;
        function main() {
            expect(2, 2); expect_str("a", "a"); expect_vec(vector(1, 2, 3), vector(1, 2, 4), 1);
            expect(1 + 1, 3);
            expect_str("a", "b");
            expect_vec(vector(1, 2, 3), vector(1, 2, 4), 0.5);
            sys_exit(NULL); wait(1);
            expect(1, 1);
        })"),
              expected);
}

TEST(Harness, ReportsDirectivesThatAreNotMet) {
    const std::vector<std::string> expected = {
        "2: unknown directive 'lgo'",
        "4: too early in the log: first",
        "5: logged: second",
        "6: this box did not appear",
        "8: a.txt holds \"abc\"",
        "9: b.txt is missing",
        "1: unexpected in the log: Malfunction W1527: quietly",
    };
    EXPECT_EQ(FailuresOf(R"(function main() { warn_level = 0; error("quietly"); diag("\nfirst second"); exit; }
        //@ lgo first
        //@ log second
        //@ log first
        //@ no-log second
        //@ box ok anything
        //@ write a.txt abc
        //@ file a.txt is ab
        //@ file b.txt exists)"),
              expected);
}

TEST(Harness, ReportsPixelsOfAnotherColour) {
    const std::vector<std::string> expected = {"4: the pixel is 200 100 50", "6: 12 of 12 pixels have that colour",
                                               "7: 0 of 12 pixels have that colour", "8: the size is 800 600"};
    EXPECT_EQ(FailuresOf(R"(var screen_color[3] = 50, 100, 200; //@ video
        function main() { wait(1); file_for_screen("shot.png", -1); wait(2); sys_exit(NULL); }
        //@ pixel shot.png 799 599 205 100 50
        //@ pixel shot.png 799 599 205 100 50 4
        //@ area shot.png 1 2 3 4 all 200 100 50
        //@ area shot.png 1 2 3 4 none 200 100 50
        //@ area shot.png 1 2 3 4 some 50 100 200
        //@ size shot.png 600 800)"),
              expected);
}

TEST(Harness, ReportsABoxAndARunThatDoesNotEnd) {
    EXPECT_EQ(FailuresOf("function main() { error(\"loudly\"); }"),
              (std::vector<std::string>{"1: the exit status is 0x1", "1: unexpected box: Malfunction W1527: loudly"}));
    // Nothing in this script ends the run, so only the time limit can.
    EXPECT_EQ(FailuresOf("var idle; //@ timeout 1"), std::vector<std::string>{"1: the time ran out"});
}

}  // namespace
}  // namespace tesmar
