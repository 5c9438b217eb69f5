// What reaches the listing: constants, initial values, overloads, objects and frames. What the code does when it runs
// is tested by the programs in ../programs.
#include <climits>
#include <limits>

#include "compile.h"
#include "quill/listing/listing_text.h"

namespace tesmar::quill {
namespace {

using Listings = FrontEnd;

TEST_F(Listings, FoldedIntegers) {
    // The expected values follow this language where it differs from C. In 2 == 2 < 2 both
    // operators share one level and run from the left, as (2 == 2) < 2, which is 1. Shift counts
    // wrap at 32, so 1 << 33 equals 1 << 1. Structures are packed: S takes 3 + 2 + 8 = 13 bytes.
    // For ~5 & 6 | 8 ^ 1 the steps are ~5 & 6 = 2, then 8 ^ 1 = 9, then 2 | 9 = 11.
    const std::pair<const char*, int> cases[] = {
        {"7 - 2 - 1", 4},
        {"-7 / 2", -3},
        {"-7 % 2", -1},
        {"1 << 33", 2},
        {"-8 >> 1", -4},
        {"2147483647 + 1", INT_MIN},
        {"-(-2147483648)", INT_MIN},
        {"~5 & 6 | 8 ^ 1", 11},
        {"2 == 2 < 2", 1},
        {"1 || 0 && 0", 1},
        {"0.5 < 1", 1},
        {"!0.5 + !0.0", 1},
        {"4 * _sizeof(S)", 4 * 13},
        {"_sizeof(a)", 2 * 3 * 13},
        {"_sizeof(a[1][2].text) + 100 * _sizeof(a[0].s)", 203},
        {"_sizeof(*p) + _sizeof(p)", 17},
        {"_sizeof(\"a\\n\") + 100 * _sizeof(e)", 4003},
    };
    for (const auto& [expression, expected] : cases) {
        SCOPED_TRACE(expression);
        // The same declarations stand before each expression, so that the _sizeof cases have
        // something to measure. The bound 0xA gives e ten elements of 4 bytes, the 40 in 4003; the
        // remaining 3 are the string's two characters and its terminator.
        EXPECT_EQ(X("typedef struct { char text[3]; short s; double d; } S; S a[2][3]; S* p; extern int e[0xA];"
                    "int x = " +
                    std::string(expression) + ";"),
                  expected);
    }
}

// Folding through a float would fail here: 1e39 is beyond its range, 7e-50 is below it, and 1 /
// 3.0 would lose digits. The limits of a double still hold, so -.5e309 becomes minus infinity and
// 1e-400 becomes 0.
TEST_F(Listings, FloatingConstantsKeepDoublePrecision) {
    Compile(
        "double a = -1234567.0, b = 1 / 3.0, c = 1e38 * 10, d = 12.e2 + .5, e = 0.1, f = -.5e309, g = 7e-50,"
        " h = 1e-400, i = 0.1 + 0.2;");
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Initial("a"), Constant::Real(-1234567));
    EXPECT_EQ(Initial("b"), Constant::Real(1.0 / 3));
    EXPECT_EQ(Initial("c"), Constant::Real(1e39));
    EXPECT_EQ(Initial("d"), Constant::Real(1200.5));
    EXPECT_EQ(Initial("e"), Constant::Real(0.1));
    EXPECT_EQ(Initial("f"), Constant::Real(-infinity));
    EXPECT_EQ(Initial("g"), Constant::Real(7e-50));
    EXPECT_EQ(Initial("h"), Constant::Real(0));
    EXPECT_EQ(Initial("i"), Constant::Real(0.1 + 0.2));
}

// A star or a bound belongs to its own declarator, so b after *a is a plain LONG again. The star
// inside the typedef P is part of the base type, which gives g two levels.
TEST_F(Listings, DeclaratorsStartFromTheBaseType) {
    Compile("typedef char* P; int f(long); int *a = (void*)0, b, **c, d[2]; P e, *g; long double h;");
    const std::pair<const char*, const char*> types[] = {
        {"a", "POINTER(LONG)"}, {"b", "LONG"},          {"c", "POINTER(POINTER(LONG))"},
        {"d", "ARRAY(LONG)"},   {"e", "POINTER(CHAR)"}, {"g", "POINTER(POINTER(CHAR))"},
        {"h", "DOUBLE"},
    };
    for (const auto& [name, text] : types) EXPECT_EQ(Global(name).type.Text(), text) << name;
}

TEST_F(Listings, CallsChooseTheirOverload) {
    const std::string prototypes =
        "void f(long); void f(char*); void f(fixed); void f(long); void f(long, float); void f(double, double);"
        "void f(); void f(long* p) {} float x; double d; char c; long n[2]; fixed* v;";
    const std::pair<const char*, const char*> cases[] = {
        {"f(1)", "f"},      {"f(\"a\")", "f@1"}, {"f(x)", "f@2"}, {"f(1, d)", "f@3"}, {"f(x, x)", "f@4"},
        {"f(1, 1)", "f@4"}, {"f()", "f@5"},      {"f(n)", "f@6"}, {"f(v)", "f@6"},    {"f(c)", "f"},
    };
    for (const auto& [call, name] : cases) {
        Compile(prototypes + call + ";");
        // The call is the last statement, so the last instruction is the call itself. Overloads
        // are numbered by their first appearance; the repeated f(long) takes no number, which
        // makes f(long, float) f@3.
        EXPECT_EQ(listing[listing.code.back().a.symbol()].name, name) << call;
        // The long* overload is the one with a body, so it alone is called as a local function.
        EXPECT_EQ(listing.code.back().op, name == std::string("f@6") ? Op::LocalCall : Op::Call) << call;
    }
}

TEST_F(Listings, ObjectDefinitions) {
    Compile(
        "typedef struct { int h; } STRING; typedef struct { int h; } PANEL; typedef PANEL ALIAS;\n"
        "typedef struct { int x; void* event; STRING* name; } ENTITY; void act() {}\n"
        "#define TEN 10\n"
        "STRING* s = \"a;b\\s\\\\s\nc\", *plain = \"d\";\n"
        "ALIAS* p = { pos_x = TEN; /* } */ text = \"}\xff\"; // }\n}\n"
        "ENTITY* e = { x = TEN; event = act; name = s; }\n"
        "STRING* gone = \"x\"; int gone;");

    ASSERT_EQ(listing.objects.size(), 3u);
    const ObjectDefinition &string = listing.objects[0], &panel = listing.objects[1], &entity = listing.objects[2];
    // In a string \s stands for a semicolon, but an s behind an escaped backslash is left alone.
    // The raw line break is kept as \n.
    EXPECT_EQ(string.source, "\"a;b;\\\\s\\nc\"");
    EXPECT_EQ(panel.type, "PANEL");
    // The source is stored before macros are expanded, so TEN stays a name. The braces in the
    // comments and in the string must not end the definition.
    EXPECT_EQ(panel.source, "{ pos_x = TEN;   text = \"}\xff\";  }");
    EXPECT_EQ(entity.source, "");
    EXPECT_EQ(entity.location.place, " 'MAIN' line 8: ");
    EXPECT_EQ(listing[entity.pointer].name, "e");

    // The pointer e starts as the address of another symbol, and that symbol holds the member
    // values. Here TEN has been expanded to 10.
    const std::vector<Initializer>& members = listing[Initial("e").symbol].initial;
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].value, Constant::Integer(10));
    EXPECT_EQ(members[1].value.form, Constant::Form::FunctionAddress);
    EXPECT_EQ(listing[members[1].value.symbol].name, "act");
    EXPECT_EQ(members[2].value, Initial("s"));
}

TEST_F(Listings, AReplacedBodyLosesItsName) {
    Compile("void a_startup() {} void a_startup() {} void b() {} int b;");
    std::vector<bool> hidden;
    // A replaced function keeps its place in the list under a name that starts with @r. The first
    // a_startup gives way to the second, and b to the variable declared after it.
    for (const Function& function : listing.functions)
        hidden.push_back(listing[function.symbol].name.starts_with("@r"));
    EXPECT_EQ(hidden, (std::vector<bool>{true, false, true}));
}

TEST_F(Listings, FramesDoNotGrowWithTheNumberOfStatements) {
    // f declares no locals of its own, so what is counted are temporaries. Their number stays the
    // same only if later statements reuse those of earlier ones.
    const auto locals = [&](int statements) {
        Compile("int i; float x[3]; void f() {" + Repeat("if (i > 1) x[i] = x[i + 1] * 2;", statements) + "}");
        return std::count_if(listing.symbols.begin(), listing.symbols.end(),
                             [](const Symbol& symbol) { return symbol.storage == Storage::Local; });
    };
    EXPECT_EQ(locals(100), locals(1));
}

TEST_F(Listings, AListingCompilesToItself) {
    Compile(
        "struct S { int m[2]; } s; char* t = \"a;b\"; double big = -1e309, tenth = 0.1;"
        "int f(int n) { while (n) s.m[1] += f(n - 1); return 2.5; }");
    const std::string text = PrintListing(listing);
    const size_t lines = listing.code.size();
    Compile(text);
    EXPECT_EQ(listing.code.size(), lines);
    EXPECT_EQ(listing[Initial("t").symbol].initial.at(0).value.text, "a;b");
    // Infinity has no ordinary literal, so this checks that the printed form reads back as the
    // same value.
    EXPECT_EQ(Initial("big"), Constant::Real(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(Initial("tenth"), Constant::Real(0.1));
    // Half a listing must give an error and not pass for a shorter program.
    EXPECT_NE(Errors(text.substr(0, text.size() / 2)).find("syntax error"), std::string::npos);
}

TEST_F(Listings, EverySixthFunctionPrintsADot) {
    Compile(Repeat("void f() {}", 13));
    // Of 13 functions the sixth and the twelfth print one. Bodies that replace an earlier f count
    // too.
    EXPECT_EQ(host.output, "..");
}

}  // namespace
}  // namespace tesmar::quill
