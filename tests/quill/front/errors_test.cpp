// What the front end refuses, and in which words.
#include "compile.h"
#include "quill/back/module/linker.h"

namespace tesmar::quill {
namespace {

using Refusal = FrontEnd;

const std::string kPrelude =
    "typedef struct { int m; int* ptr; char name[4]; } S; S s; S* ps; int i; int* p; int** pp; int a[3][4];"
    "fixed v; int f(int); void by_address(S*);\n";

TEST_F(Refusal, WhatCHasAndQuillLacksIsASyntaxError) {
    for (const char* source : {
             "i = i ? 1 : 2;",
             "enum e {A};",
             "union u {int a;};",
             "struct b {int x : 1;};",
             "i = +1;",
             "i = (1, 2);",
             ";",
             "i + 1;",
             "void g() {};",
             "float x = 1.5f;",
             "char* t = \"a\" \"b\";",
             "long int x;",
             "i = f(int);",
             "i = *(int*)p;",
             "i = f(1)->m;",
             "int x[1 + 1];",
             "char t[4] = \"abc\";",
             "int x[2][2] = {{1}};",
             "void g(int x[2]);",
             "static int g();",
             "for (int k = 0;;);",
             "switch (i) { default: }",
             "i = i === 1;",
             "S* o = {}",
             "S* o = { m = 1; };",
             "void g() {",
         }) {
        const std::string errors = Errors(kPrelude + source);
        EXPECT_NE(errors.find(": syntax error\n"), std::string::npos) << source << ": " << errors;
    }
}

TEST_F(Refusal, Messages) {
    const std::pair<std::string, std::string> cases[] = {
        {"i = nope;", "'nope' undeclared identifier"},
        {"void g() { { int k; } k = 1; }", "'k' undeclared identifier"},
        {"struct Q q;", "Q (Struct) undeclared identifier.\n"},
        {"break;", "break outside loop/case"},
        {"while (i) void g() { break; }", "break outside loop/case"},
        {"switch (i) { case 1: continue; }", "continue outside loop"},
        {"void g() { void h() {} }", "Function definition inside a function"},
        {"*i = 1;", "illegal indirection"},
        {"i[0] = 1;", "subscript requires array or pointer type"},
        {"s.ptr[0] = 1;", "subscript requires array or pointer type"},
        {"a[1][2][3] = 1;", "dimension of array error.\n"},
        {"pp[1][2] = 1;", "dimension of array error.\n"},
        {"s.y = 1;", "'y' : is not a member of 'S'"},
        {"s->m = 1;", "'m' : is not a member of ''"},
        {"i = s;", "Can not convert 'struct S' to 'LONG'"},
        {"v = \"text\";", "Can not convert 'ARRAY' to 'FIXED'"},
        {"f();", "\n'f': wrong number/type of parameters"},
        {"i();", "\nCall function i error"},
        {"s.m();", "\nCall function m error"},
        {"f(1); int f;", "\nCall function f error"},
        {"#define PRAGMA_POINTER\nps.m = 1;", "'m' : Pointer expected"},
        {"#define PRAGMA_POINTER\nby_address(s);", "'by_address' : Pointer expected"},
        {"5 = i;", "Can not assign to a constant"},
        {"(2 + 3)++;", "Can not assign to a constant"},
        {"a = p;", "Can not assign to an array"},
        {"s.name++;", "Can not assign to an array"},
        {"(i + 1) = 2;", "Can not assign to the result of an operation"},
        {"&i = p;", "Can not assign to the result of an operation"},
        {"((long)v) += 1;", "Can not assign to the result of an operation"},
        {"i = 1.5 % 2;", "Unsupported constant operation"},
        {"int x = f(1);", "'x' : Initialiser is not a constant"},
        {"int x = i;", "'x' : Initialiser is not a constant"},
        {"int x = (int)1.5;", "'x' : Initialiser is not a constant"},
        {"int x = 1 / 0;", "'x' : Initialiser is not a constant"},
        {"void g() { int k; static int* x = &k; }", "'x' : Initialiser is not a constant"},
        {"float x = &i;", "'x' : Initialiser has the wrong type"},
        {"S x = 1;", "'x' : Initialiser has the wrong type"},
        {"S x[2] = {1};", "'x' : Initialiser has the wrong type"},
        {"int x[2] = {1, 2, 3};", "'x' : Too many initialisers"},
        {"S* o = { y = 1; }", "'y' : is not a member of 'S'"},
        {"S* o = { m = i; }", "'m' : Initialiser is not a constant"},
        {"S* o = { name = \"hello\"; }", "'name' : Too many initialisers"},
        {"S o = { m = 1; }", "'o' : Pointer expected"},
        {"int x[65536][65536];", "'x' : Array too large"},
        {"char x[4294967297];", "'x' : Array too large"},
        {"struct T { char x[0x30000000], y[0x30000000]; };", "'y' : Structure too large"},
        {"struct T { struct T inner; };", "'inner' : Structure contains itself"},
        {"#define F() 1", "define error"},
        {"#define A+1", "define error"},
        {"#define i i\ni = 1;", "'i' : Recursive definition"},
        {"#define F(a) a\nF(i = 1;", "'F' : Macro call without ')'"},
        {"i = " + Repeat("(", 10000), "parser stack overflow"},
        {"int" + Repeat("*", 70000) + " x;", "Too many pointer levels"},
        {"int " + Repeat("n", 8192) + ";", "token too large, exceeds YYLMAX"},
        {"char* t = \"" + Repeat("t", 8190) + "\";", "token too large, exceeds YYLMAX"},
        {"i = 1" + Repeat("0", 8191) + ";", "token too large, exceeds YYLMAX"},
        {"#define WIDE " + Repeat("1", 8186), "token too large, exceeds YYLMAX"},
    };
    for (const auto& [source, message] : cases) {
        const std::string errors = Errors(kPrelude + source);
        const auto line = 2 + std::count(source.begin(), source.end(), '\n');
        EXPECT_TRUE(errors.starts_with("Error in  'MAIN' line " + std::to_string(line) + ": " + message + "\n"))
            << source.substr(0, 80) << ": " << errors.substr(0, 200);
    }
}

TEST_F(Refusal, TokensUpToTheLimitAndThoseSwitchedOffPass) {
    EXPECT_NO_THROW(Compile("int " + Repeat("n", 8191) + ";"));
    EXPECT_NO_THROW(Compile("char* t = \"" + Repeat("t", 8189) + "\";"));
    EXPECT_NO_THROW(Compile("#define WIDE " + Repeat("1", 8185)));
    EXPECT_NO_THROW(
        Compile("#ifdef NOPE\nint " + Repeat("n", 9000) + ";\n#define W " + Repeat("1", 9000) + "\n#endif"));
}

TEST_F(Refusal, OperationsWithoutAMachineFormStopTheBackEnd) {
    for (const char* statement : {
             "exit;",
             "by_value(s);",
             "i = p && p;",
             "p = p + v;",
             "p += v;",
             "p = p * 2;",
             "x = x % x;",
             "switch (x) { case 1: }",
             "switch (h) { case 1: }",
             "switch (by_address(ps)) { case 1: }",
             "p = outside;",
             "i = \"a\" + 1;",
         }) {
        Compile(kPrelude + "float x; short h; void by_value(S); extern int outside[2];\nvoid g() {" + statement + "}");
        const auto built = Linker_BuildImage(listing, {}, {});
        const BuildError* error = std::get_if<BuildError>(&built);
        EXPECT_TRUE(error && error->position.line == 3) << statement;
    }
}

TEST_F(Refusal, UndefinedLabelsShareOneMessage) {
    EXPECT_NE(Errors("void g() { goto c; goto b; goto c; }").find(": Label:b not found!Label:c not found!\n"),
              std::string::npos);
    EXPECT_NE(Errors("void g() { goto a; goto a0; goto a_b; goto aB; }")
                  .find(": Label:a0 not found!Label:aB not found!Label:a not found!Label:a_b not found!\n"),
              std::string::npos);
    EXPECT_NE(Errors("int i; void g() { { goto out; } out: i = 1; }").find("Label:out not found!"), std::string::npos);
    EXPECT_NE(Errors("int i; top: i = 1; void g() { goto top; }").find("Label:top not found!"), std::string::npos);
}

TEST_F(Refusal, TheHostCanAbortAtTheFirstError) {
    host.abort_on_message = true;
    EXPECT_EQ(Errors("#define 1\n#define 2"), "Error in  'MAIN' line 1: define error\n< #define 1 >\n");
}

}  // namespace
}  // namespace tesmar::quill
