// What a script with mistakes is told. Compiling goes on past an error, so one script holds them all, one on each line.
#include <gtest/gtest.h>

#include "scripts/harness/hosted_engine.h"

namespace tesmar {
namespace {

// One faulty line of script and a part of the message it must draw; the engine may say more around
// that part.
struct Mistake {
    std::string line;
    const char* message;
};

// Recurses once for each copy, so a count below zero would never reach the end; the largest here
// is 2000.
std::string Repeat(const std::string& text, int count) { return count == 0 ? "" : text + Repeat(text, count - 1); }

// Mistakes that stand outside functions. Their order counts: a3 must be defined by one entry
// before the next can define it twice. None may contain a line break, or the entries after it
// would be looked up on the wrong lines. Twenty-eight letters and ".wdl" make the overlong file
// name of 32 characters.
std::vector<Mistake> TopLevelMistakes() {
    return {
        {"nonsense 1;", "Keyword unknown nonsense"},
        {"nonsense { a; { b; } }", "Parameter unknown nonsense bad keyword in { }"},
        {"var v = 1, 2;", "Too many WDL parameters 2"},
        {"var n = x;", "Number syntax x"},
        {"var a3[3] = 1, 2, 3, 4;", "a3 too many elements"},
        {"var a3[4];", "Twice defined a3"},
        {"var none[0];", "Range over/underrun none"},
        {"string;", "Bad or missing WDL parameter"},
        {"string* p = absent;", "String - absent"},
        {"entity* e = s;", "Wrong typ s"},
        {"define a, b, c;", "Wrong or missing ',;'"},
        {"endif;", "Bad or missing WDL parameter"},
        {"include <absent.wdl>; include <empty.wdl>;", "Can't open absent.wdl"},
        {"include <" + Repeat("n", 28) + ".wdl>;", "Filename length"},
        {"#include <x.h>;", "- invalid .C code in .WDL script!"},
        {"on_joy13 = two;", "Keyword unknown on_joy13"},
        {"on_frame = two;", "Keyword unknown on_frame"},
        {"function five(a, b, c, d, e) { return; }", "five - more than 4 parameters"},
        {"function one(a); function one(&a) { return; }", "twice defined differently"},
        {"function hollow() { }", "nonexistent/empty function hollow"},
    };
}

// Mistakes for the body of a function; the test puts each between "function f() {" and "return;
// }". That is why the entry with a stray closing bracket opens another function at its end: the
// wrapper's own bracket then closes that one. The names x, s, t, e, m, two and by_address come
// from the script's first line.
std::vector<Mistake> MistakesInFunctions() {
    return {
        {"else { x = 1; }", "missing IF"},
        {"if (x) { x = 1; } x = 2; else { x = 3; }", "missing IF"},
        {"if (x) x = 1;", "missing {"},
        {"break;", "missing WHILE"},
        {"goto nowhere;", "nowhere no target label defined"},
        {"goto -5;", "no target label defined"},
        {"7: x = 1;", "number as label"},
        {"twice: twice: x = 1;", "Bad or missing WDL parameter"},
        {"x = 1 }  function rest() {", "Script error last line"},
        {"x;", "Keyword unknown x"},
        {"var big[4];", "max local array[3] allowed"},
        {Repeat("var l;", 256), "too many local variables"},
        {Repeat("if (x) {", 63) + Repeat("}", 63), "IF / ELSE error"},
        {"x = absent;", "Parameter unknown absent"},
        {"x = x.absent;", "Parameter unknown absent Parameter"},
        {"x = x.w;", "Range over/underrun x w"},
        {"x = s[1];", "VAR or STRING expected"},
        {"time_step = 1;", "Read only time_step"},
        {"x.length = 1;", "Read only x.length"},
        {"t.char_x = 1;", "Read only t.char_x"},
        {"t.char_y += 1;", "Read only t.char_y"},
        {"camera.layer = 1;", "Read only camera.layer"},
        {"x = e.skill0;", "Range over/underrun skill0"},
        {"x = e.skill101;", "Range over/underrun skill101"},
        {"x = m.matrix2;", "Range over/underrun matrix2"},
        {"x = m.matrix15;", "Range over/underrun matrix15"},
        {"5 = x;", "Read only 5"},
        {"x + 1 = 2;", "- arithmetic"},
        {"x = x = 1;", "too complex"},
        {"if (x = 1) { }", "too complex"},
        {"x = (1;", "- number of brackets"},
        {"two(1, 2) two(3, 4);", "- missing semicolon?"},
        {"x = 1 +;", "WDL syntax error -"},
        {"x(1);", "x () function unknown"},
        {"two(1, 2, 3);", "unknown function"},
        {"two(1);", "wrong parameter number"},
        {"diag_var(s);", "wrong parameter number"},
        {"by_address(5);", "vector expected"},
        {"var l; by_address(l);", "local var can't be passed as vector"},
        {"x = !s.invisible;", "'!' invalid for flags"},
        {"s.invisible = x.info;", "Flags can't be assigned each other"},
        {"save x, 1;", "Wrong typ x STRING VAR"},
        {"x = " + Repeat("(", 300) + "1" + Repeat(")", 300) + ";", "expression too complex"},
        {"x = " + Repeat("1+", 2000) + "1;", "expression too complex"},
        {"breakpoint_on " + Repeat("x*", 30) + "x;", "expression too complex"},
    };
}

/// The text of the first error on a line of main.wdl.
std::string ErrorOnLine(const std::string& errors, size_t line) {
    const size_t start = errors.find("MAIN.WDL " + std::to_string(line) + ":");
    // Where no line break follows, the length comes out huge and substr cuts it at the end of the
    // text.
    return start == std::string::npos ? "no error" : errors.substr(start, errors.find('\n', start) - start);
}

// Googletest builds the fixture anew for each test, so no test sees another's engine.
class WdlCompileErrors : public testing::Test {
protected:
    /// Starts a script that must not start, and gives what the error file says.
    std::string ErrorsOf(const std::string& script) {
        engine.folder.Write("main.wdl", script);
        // Read by the mistake that includes an absent file and then this one on the same line.
        engine.folder.Write("empty.wdl", " ");
        EXPECT_FALSE(engine.Open("main.wdl"));
        EXPECT_EQ(engine.TakeBoxes(), std::vector<std::string>{"Error E355: Startup failure"});
        // A missing error file counts as empty text, which fails the check for a message.
        return engine.folder.Read("tsmerr.txt").value_or("");
    }

    HostedEngine engine;
};

// IsSubstring takes the part first and the text second, hence the swap; on failure both are
// printed.
#define EXPECT_SAYS(text, part) EXPECT_PRED_FORMAT2(testing::IsSubstring, part, text)

TEST_F(WdlCompileErrors, EachMistakeIsNamedWithItsFileAndLine) {
    std::vector<Mistake> mistakes = TopLevelMistakes();
    for (const Mistake& mistake : MistakesInFunctions()) {
        mistakes.push_back({"function f() { " + mistake.line + " return; }", mistake.message});
    }
    mistakes.push_back({"function s() { return; }", "Double definition s"});  // Last, since it ends the parse.
    std::string script =
        "var x; string s; text t { pos_x = 1; } entity e { x = 1; } material m { alpha = 1; } "
        "function two(a, b) { return; } function by_address(&a) { return; }\n";
    for (const Mistake& mistake : mistakes) script += mistake.line + "\n";

    const std::string errors = ErrorsOf(script);
    for (size_t i = 0; i < mistakes.size(); ++i) {
        EXPECT_SAYS(ErrorOnLine(errors, i + 2), mistakes[i].message) << mistakes[i].line.substr(0, 80);
    }
}

TEST_F(WdlCompileErrors, AnUnfinishedTextIsReported) {
    EXPECT_SAYS(ErrorsOf("function f() {\n return;"), "missing bracket");
    EXPECT_SAYS(ErrorsOf("ifdef DEVELOP;"), "Bad or missing WDL parameter ifdef");
    EXPECT_SAYS(ErrorOnLine(ErrorsOf("/*\n*/ // a\nstring s = \"open;\n\n"), 3), "String - missing \"");
}

TEST_F(WdlCompileErrors, AFunctionThatIsNeverDefinedIsReportedWhereItWasCalled) {
    EXPECT_SAYS(ErrorOnLine(ErrorsOf("function main() {\n misspelt();\n}"), 2), "nonexistent/empty function misspelt");
}

TEST_F(WdlCompileErrors, AFileThatIncludesItselfEndsAtTheLimit) {
    // Each reading asks for two more, so without a limit this would not end; the refusal reads
    // like that for an absent file.
    EXPECT_SAYS(ErrorsOf("include <main.wdl>; include <main.wdl>;"), "Can't open main.wdl");
}

// ErrorsOf does not fit here, as it expects the start to fail: this script must start, yet leave
// its message in the same file.
TEST_F(WdlCompileErrors, WritingToAKeyOnlyWarns) {
    engine.folder.Write("main.wdl", "function main() { key_a = 1; }");
    EXPECT_TRUE(engine.Open("main.wdl"));
    EXPECT_SAYS(engine.folder.Read("tsmerr.txt").value_or(""), "Read only key_a");
}

}  // namespace
}  // namespace tesmar
