// What a script is told of mistakes in its PANEL, TEXT and ENTITY blocks. Compiling goes on past an error, so one
// script holds them all, one on each line.
#include <gtest/gtest.h>

#include "scripts/harness/hosted_engine.h"

namespace tesmar {
namespace {

struct Mistake {
    const char* line;
    const char* message;
};

constexpr Mistake kMistakes[] = {
    {"panel p1 { nonsense = 1; }", "Keyword unknown p1 nonsense"},
    {"panel p2 { flags = SHOW, NOPE; }", "Flag unknown NOPE"},
    {"panel p3 { digits 0, 0, 4, absent_font, 1, x; }", "Font unknown absent_font"},
    {"panel p4 { button 0, 0, absent_map, NULL, NULL, NULL, NULL, NULL; }", "Bitmap unknown absent_map"},
    {"panel p5 { button_toggle 0, 0, b, b, b, NULL, NULL, NULL; }", "Bad or missing WDL parameter"},
    // A plain button has no over-off bitmap, so the fourth bitmap is taken for its click function.
    {"panel p6 { button 0, 0, b, b, b, b, NULL, NULL; }", "Double definition b FUNCTION BMAP"},
    {"text t1 { nonsense = 1; }", "Keyword unknown t1 nonsense"},
    {"text t2 { flags = aright, wwrap, NOPE; }", "Flag unknown NOPE"},
    {"text t3 { string = absent; }", "String - absent"},
    {"entity e1 { nonsense = 1; }", "Keyword unknown e1 nonsense"},
    {"entity e2 { flags = dome, NOPE; }", "Flag unknown NOPE"},
    {"panel p1 { pos_x = 1; }", "Double definition p1"},
};

/// The text of the first error on a line of main.wdl.
std::string ErrorOnLine(const std::string& errors, size_t line) {
    const size_t start = errors.find("MAIN.WDL " + std::to_string(line) + ":");
    return start == std::string::npos ? "no error" : errors.substr(start, errors.find('\n', start) - start);
}

#define EXPECT_SAYS(text, part) EXPECT_PRED_FORMAT2(testing::IsSubstring, part, text)

TEST(LayerDefinitionErrors, EachMistakeIsNamedWithItsLine) {
    HostedEngine engine;
    std::string script = "var x; bmap b = \"#8x8x32\";\n";
    for (const Mistake& mistake : kMistakes) script += std::string(mistake.line) + "\n";
    engine.folder.Write("main.wdl", script);
    EXPECT_FALSE(engine.Open("main.wdl"));
    EXPECT_EQ(engine.TakeBoxes(), std::vector<std::string>{"Error E355: Startup failure"});
    const std::string errors = engine.folder.Read("tsmerr.txt").value_or("");
    for (size_t i = 0; i < std::size(kMistakes); ++i) {
        EXPECT_SAYS(ErrorOnLine(errors, i + 2), kMistakes[i].message) << kMistakes[i].line;
    }
    // A panel block with an error is reported as a whole as well.
    EXPECT_SAYS(errors, "WDL syntax error - p1");
}

}  // namespace
}  // namespace tesmar
