// Scanning, directives, macros and includes.
#include "compile.h"
#include "quill/front/compiler.h"

namespace tesmar::quill {
namespace {

using Preprocessing = FrontEnd;

// Literals differ from C in places: 010 is decimal ten, and a stray dollar sign, backquote,
// backslash or unpaired quote is skipped. In the sum of characters '\101' adds nothing and the
// byte e4 is signed, which leaves 10 - 28.
TEST_F(Preprocessing, TextsThatDefineX) {
    // Macro bodies are pasted as text, so A * 10 with A as 1 + 2 is 1 + 20 = 21. Commas inside
    // nested parentheses or quotes do not split arguments, missing arguments are empty and surplus
    // ones are dropped. Keywords are not replaced, hence _sizeof(int) stays 4. After #ifdef the
    // rest of the line without its comment is the name, so "A B" is not defined although A is.
    // Directives in a skipped part have no effect, but nested conditionals are still paired.
    const std::pair<const char*, int> cases[] = {
        {"const unsigned int16 volatile x = 0X1fUL;", 31},
        {"int x = 010;", 10},
        {"int integer = 3, x = integer;", 3},
        {"int x = /* 1 **/ 2 // 3\r\n + 4;", 6},
        {"int $x = `5\\;", 5},
        {"int x = \" 5;", 5},
        {"int x = '\\n' + '\\101' + '\xe4';", 10 - 28},
        {"#define A 1 + 2 // three\r\nint x = A * 10;", 21},
        {"#define A B\n#define B 4\nint x = A;", 4},
        {"#define A 1\n#define A 2\nint x = A;", 2},
        {"#define x y\n#undef x\nint x = 2;", 2},
        {"#define int char\nint x = _sizeof(int);", 4},
        {"#define SUB( a , b ) ((a)-(b))\nint x = SUB /**/ ( SUB(9,\n1) , ',' );", 8 - ','},
        {"#define CAT(a,b) a##b\nint CAT(,x) = CAT(1, 2, 3);", 12},
        {"#define F(a, b) a b\nint x = F(7);", 7},
        {"#define F(a) 'a'+a\n#define G F\nint x = G(1);", 'b'},
        {"#define x(a) 1\nint x = 5;", 5},
        {"#define N(a)\nint x = N(6);", 6},
        {"#define A\n#ifdef A // on\nint x = 1;\n#else\nint x = 2;\n#endif", 1},
        {"#define A\n#ifdef A B\nint x = 1;\n#else\nint x = 2;\n#endif", 2},
        {"int x = 1;\n#ifdef A\n#ifndef A\n#else\n#endif\nint x = 2;\n#include <none>\n#define x\n#endif\nx++;", 1},
        {"#endif\n#else\nint x = 3;", 3},
    };
    for (const auto& [source, expected] : cases) {
        SCOPED_TRACE(source);
        EXPECT_EQ(X(source), expected);
    }
}

/// The texts of the tokens that a source scans into, joined by blanks.
std::string Tokens(std::string_view source) {
    MemoryHost host;
    CCompiler compiler(host);
    compiler.preprocessor.OpenFile("", source);
    std::string texts;
    // A token with code 0 marks the end of the input.
    for (Token token; (token = compiler.scanner.Next()).code != 0;) texts += std::string(token.text) + ' ';
    return texts;
}

// Where a longer token fails, scanning falls back to the part that is complete: 0xg gives 0 and
// xg, and 1e gives 1 and e. Number suffixes and the word unsigned leave no trace, and a character
// constant's text comes without its quotes.
TEST(Scanning, EachTokenIsTheLongestThatStartsThere) {
    const std::pair<const char*, const char*> cases[] = {
        {"0xg 0x1.5 1e 1e5 1.e-2 .5e+1 12uL", "0 xg 0x1 .5 1 e 1e5 1.e-2 .5e+1 12 "},
        {"s.e1 .. .... ==== x>>=1 a->b--c", "s . e1 . . ... . === = x >>= 1 a -> b -- c "},
        {"unsigned int16 integer _sizeof sizeof", "int16 integer _sizeof sizeof "},
        {"'' 'a' \"x\\\"y\" \"open", "' ' a \"x\\\"y\" open "},
    };
    for (const auto& [source, tokens] : cases) EXPECT_EQ(Tokens(source), tokens) << source;
}

TEST_F(Preprocessing, LinesAreCountedThroughCommentsStringsAndMacroCalls) {
    EXPECT_EQ(Errors("/*\n*/ char* s = \"a\nb\";\n#define F(a) a\r\nint y = F(1\n+2);\ny = F(nope);"),
              "Error in  'MAIN' line 7: 'nope' undeclared identifier\n< y = F(nope); >\n");
}

TEST_F(Preprocessing, APreludeDoesNotShiftTheLines) {
    // The prelude declares a, so the first line compiles, and its two line breaks are not added to
    // the line of b.
    EXPECT_FALSE(CompileToListing("a = 1;\nb = 1;", "", host, {}, "\nint a;\n"));
    EXPECT_EQ(host.output, "Error in  'MAIN' line 2: 'b' undeclared identifier\n< b = 1; >\n");
}

TEST_F(Preprocessing, HostDefines) {
    // The key carries the parameter list as a #define would, so TWICE(4) becomes 2*4.
    defines = {{"TWICE(a)", "2*a"}, {"EMPTY", ""}};
    EXPECT_EQ(X("#ifndef EMPTY\nint x = TWICE(4);\n#endif"), 8);
}

TEST_F(Preprocessing, PragmasAreCommandsAndNoMacros) {
    Compile(
        "#define PRAGMA_API Tick;kernel32.dll!GetTickCount\n#pragma API a;b!c // why\n"
        "#define PRAGMA_PRINT \"hi\";\n#pragma once\n#ifdef PRAGMA_PRINT\n?\n#endif\n#pragma warning(disable: 1)");
    EXPECT_EQ(host.api_lines, (std::vector<std::string>{"Tick;kernel32.dll!GetTickCount", "a;b!c"}));
    EXPECT_EQ(host.pragmas, (std::vector<std::string>{"PRAGMA_PRINT=\"hi\";", "once=", "warning="}));
    EXPECT_FALSE(listing.zero_locals);

    for (const char* zero : {"#define PRAGMA_ZERO", "#pragma ZERO", "#pragma ZERO;"}) {
        Compile(zero);
        EXPECT_TRUE(listing.zero_locals) << zero;
    }
    host.has_pragma_hook = false;
    EXPECT_EQ(X("#define PRAGMA_MINE 9\nint x = PRAGMA_MINE;"), 9);
}

TEST_F(Preprocessing, IncludeSearch) {
    host.files = {
        {"a.h", "int x = 1;"},
        {"lib\\a.h", "int x = 2;"},
        {"lib\\b.h", "#include \"a.h\""},
        {"c:\\game\\include\\c.h", "int x = 3;"},
        {"c:\\game\\more\\d.h", "int x = 4;"},
        {"lib\\e.h", "#include \"C:\\game\\more\\d.h\""},
        {"comment.h", "int x = 6; /*"},
        {"call.h", "#define F(a) a\nint x = F(6 /* "},
    };
    // A quoted name is sought beside the including file first: lib\b.h gets lib\a.h, hence 2,
    // while the main source gets the a.h at the top. Text behind an include on its line is
    // compiled, and including a.h again does not put x back to 1. A comment or macro call left
    // open in a header runs on into the file that includes it.
    const std::pair<const char*, int> cases[] = {
        {"#define PRAGMA_PATH \"lib\"\n#include \"A.H\"", 1},
        {"#define PRAGMA_PATH \"lib\"\n#include \"b.h\"", 2},
        {"#include <a.h>", 1},
        {"#include <c.h>", 3},
        {"#define PRAGMA_PATH \"%EXE_DIR%\\\\more\";\n#include \"d.h\"", 4},
        {"#include \"%EXE_DIR%more\\d.h\"", 4},
        {"#include \"lib\\e.h\"", 4},
        {"#include <a.h> int x = 5;\n#include \"a.h\"", 5},
        {"#include \"comment.h\"\nx = 7; */", 6},
        {"#include \"call.h\"\nx = 7; */ );", 6},
    };
    for (const auto& [source, expected] : cases) {
        SCOPED_TRACE(source);
        EXPECT_EQ(X(source), expected);
    }
    EXPECT_NE(Errors("#define PRAGMA_PATH \"lib\"\n#include <b.h>").find("Include file b.h not found"),
              std::string::npos);
    EXPECT_NE(Errors("#include \"c.h\"").find("Include file c.h not found"), std::string::npos);

    listing = CompileFile("lib\\b.h", host).value();
    EXPECT_EQ(Initial("x").integer, 2);
}

TEST_F(Preprocessing, ErrorsNameTheFileThatHoldsThem) {
    host.files = {{"outer.h", "\n#include \"inner.h\"\n#define 2"}, {"inner.h", "#define 1\n\n\n"}};
    // After an include, the outer file's name and line count must come back; the blank lines that
    // end inner.h must not shift them.
    EXPECT_EQ(Errors("#include \"outer.h\"\n#define 3"),
              "Error in  'inner.h' line 1: define error\n< #define 1 >\n"
              "Error in  'outer.h' line 3: define error\n< #define 2 >\n"
              "Error in  'MAIN' line 2: define error\n< #define 3 >\n");
}

TEST_F(Preprocessing, RunawayInputEnds) {
    std::string doubling = "int x;\n#define M0\n";
    // Each macro names the one before it twice, so M59 would expand M0 2^59 times. As M0 is empty,
    // a limit on the final text alone would not stop this.
    for (int i = 1; i < 60; ++i) {
        const std::string before = " M" + std::to_string(i - 1);
        doubling += "#define M" + std::to_string(i) + before + before + "\n";
    }
    EXPECT_NE(Errors(doubling + "M59").find("Macro expansion too large"), std::string::npos);

    // Every folder holds every file, as a folder that links to itself does.
    struct Mirror : MemoryHost {
        std::optional<std::string> LoadSourceFile(const std::string& path) override {
            // Each level adds two characters to the path, so the length limit allows about 130
            // levels. With two includes per file that is far too many to read, and the compiler
            // has to stop by a count of its own.
            return path.size() < 260 ? std::optional("#include \"a\\x\"\n#include \"b\\x\"") : std::nullopt;
        }
    } mirror;
    EXPECT_FALSE(CompileFile("x", mirror));
    EXPECT_NE(mirror.output.find("Too many include files"), std::string::npos);
}

}  // namespace
}  // namespace tesmar::quill
