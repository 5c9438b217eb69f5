// Loaded modules: calling conventions, imports, queries and the making of objects.
#include "platform/fault_guard.h"
#include "running_program.h"

namespace tesmar::quill {
namespace {

int __attribute__((stdcall)) Subtract(int a, int b) { return a - b; }
// The script declares this as __stdcall, but it leaves its two arguments on the stack. The caller
// therefore can't rely on the callee and must restore the stack pointer itself.
int TakesNothingOff(int, int) { return 1; }

TEST(Module, TheStackStaysBalancedWhateverTheCalleeRemoves) {
    std::string parameters = "double d0", arguments = "1.5";
    for (int i = 1; i < 20; ++i) parameters += ", double d" + std::to_string(i), arguments += ", " + std::to_string(i);

    RunningProgram program;
    program.compiler.RegisterFunction("subtract", reinterpret_cast<void*>(Subtract));
    program.compiler.RegisterFunction("liar", reinterpret_cast<void*>(TakesNothingOff));
    ASSERT_TRUE(
        program.Load("long __stdcall subtract(long a, long b); long __stdcall liar(long a, long b);"
                     "double ends(" +
                     parameters +
                     ") { return d0 + d19; }"
                     "long __stdcall run(long n, short s) {"
                     "  long sum = 0; while (n-- >= 0) sum += subtract(s, liar(0, 0)) + ends(" +
                     arguments +
                     ");"
                     "  return sum; }"))
        << program.output;
    using Run = int __attribute__((stdcall)) (int, int);
    // Here n-- yields the lowered value, so the loop runs for 499999 down to 0, which is 500000
    // rounds. Each adds 3 - 1 = 2 and 1.5 + 19 = 20.5; the half is lost in the long, which leaves
    // 22. Eight bytes astray per round would add up to 4 million.
    EXPECT_EQ(program.Find<Run>("run")(500000, 3), 500000 * 22);
}

// Windows grows a stack through a guard page of 4096 bytes, and both frames are larger than that.
// They must touch the pages in between, or they could step past the guard. The second call also
// shows that a fault can be caught again after the first.
TEST(Module, RunawayRecursionIsAFaultThatCanBeCaught) {
    RunningProgram program;
    ASSERT_TRUE(
        program.Load("long depth; void down() { char page[5000]; page[0] = 1; depth++; down(); }"
                     "void vast() { char all[100000000]; all[0] = 1; }"));
    EXPECT_TRUE(RunGuarded(program.Find<void()>("down")));
    EXPECT_GT(program.Read<int>("depth"), 100);
    EXPECT_TRUE(RunGuarded(program.Find<void()>("vast")));
}

TEST(Module, ImportsComeFromTheEngineThenTheRuntimeThenLibraries) {
    RunningProgram program;
    program.compiler.RegisterFunction("labs", reinterpret_cast<void*>(TakesNothingOff));
    ASSERT_TRUE(program.Load(R"(
        #define PRAGMA_API strlen;msvcrt.dll!atoi
        #define PRAGMA_API number;msvcrt.dll!atoi
        long labs(long x); long strlen(char* s); long number(char* s); long late(char* s); long DefineApi(char* s);
        long printf(char* format, ...);
        void main() {
            late = DefineApi("msvcrt.dll!atol");
            printf("%d %d %d %d %d %5000d", labs(-5), strlen("42"), number("42"), late("7"), DefineApi("atol"), 0);
        })"));
    program.Find<void()>("main")();
    EXPECT_EQ(program.output.substr(0, 11), "1 2 42 7 0 ");
    // In full the text would have 11 + 5000 characters; the output is cut off before that.
    EXPECT_EQ(program.output.size(), 4127u);
}

TEST(Module, FindsFunctionsAndVariables) {
    RunningProgram program;
    ASSERT_TRUE(program.Load(R"(
        typedef struct { char tag; long x; } INNER;
        typedef struct { long pad; INNER inner; INNER* link; } OUTER;
        OUTER outer; OUTER* nothing; INNER other; short last[3];
        void second() {} void first() { outer.inner.x = 5; outer.link = &other; other.x = 6; })"));
    const Module& module = *program.module;
    // This must run before the queries: until then outer.link is null and can't be followed to
    // other.
    program.Find<void()>("first")();

    const ModuleFunction& second = module.functions().at(0);
    EXPECT_STREQ(second.name, "second");
    EXPECT_EQ(module.FindFunctionByAddress(second.start), &second);
    // A function's range excludes its end, and the next one starts right there.
    EXPECT_STREQ(module.FindFunctionByAddress(second.start + second.info.code_length)->name, "first");
    EXPECT_EQ(module.FindFunctionByAddress(module.Data().data()), nullptr);

    EXPECT_EQ(program.Read<int>("outer.inner.x"), 5);
    EXPECT_EQ(program.Read<int>("outer.link->x"), 6);
    EXPECT_STREQ(module.StructureName(module.SymbolAddress("outer.link")->type), "INNER");
    // In turn: no name, a null pointer on the way, an unknown member, a member of something that
    // is no structure, and a name in the wrong case.
    for (const char* path : {"", "nothing.pad", "outer.nope", "last.x", "Outer"})
        EXPECT_FALSE(module.SymbolAddress(path));

    uint8_t* last = module.SymbolAddress("last")->address;
    // Three shorts take 6 bytes, so offset 5 is the last one inside and 6 is already outside.
    EXPECT_STREQ(module.VariableAt(last + 5)->name, "last");
    EXPECT_EQ(module.VariableAt(last + 6), nullptr);
}

std::vector<const void*> returns;
// It must not be inlined, or the return address would be that of its caller's caller.
void __attribute__((noinline)) NoteReturn() { returns.push_back(__builtin_return_address(0)); }

// A function that waits has called out of the program, directly or through a pointer; a call of one of its own
// functions returns to it at once, so no saved task can have stopped there.
TEST(Module, ResumesOnlyBehindCallsThatLeaveTheProgram) {
    RunningProgram program;
    program.compiler.RegisterFunction("note", reinterpret_cast<void*>(NoteReturn));
    ASSERT_TRUE(
        program.Load("void note(); void inner() {} long noted;"
                     "void run() { void (*later)(); later = note; note(); inner(); noted = 1; later(); inner(); }"))
        << program.output;
    returns.clear();
    program.Find<void()>("run")();
    // One return comes from the direct call of note and one from the call through later.
    ASSERT_EQ(returns.size(), 2u);

    const ModuleFunction* run = program.module->FindFunctionByName("run");
    std::vector<const void*> resume_points;
    // Every byte address is tried, the end included, so addresses within an instruction and those
    // behind the calls of inner must be refused. The function has no branches, so ascending
    // addresses match the order in which the returns were noted.
    for (const uint8_t* at = run->start; at <= run->start + run->info.code_length; ++at) {
        if (program.module->MayResumeAt(at)) resume_points.push_back(at);
    }
    EXPECT_EQ(resume_points, returns);
    EXPECT_FALSE(program.module->MayResumeAt(program.module->Data().data()));
}

struct Thing {
    int a = -1, b = -1;
};
std::string made;

TEST(Module, MakesObjectsByPriorityThenNameAndStopsAtTheFirstError) {
    // Static storage lets the lambda below return its address without a capture.
    static Thing thing;
    RunningProgram program;
    // The null result leaves the object in the script's own storage; a pointer, as from elsewhere,
    // puts it there instead.
    const auto in_place = [](void*, const char* name) -> void* { return made += name, nullptr; };
    const auto elsewhere = [](void*, const char* name) -> void* { return made += name, &thing; };
    const auto parse = [](const char* source, void*) { return std::strstr(source, "bad") ? "Bad word" : nullptr; };
    const auto init = [](void*) -> const char* { return nullptr; };
    program.compiler.registry().SetType("FIELDS", {elsewhere, nullptr, init, 0, sizeof(Thing)});
    program.compiler.registry().SetType("WORDS", {in_place, parse, init, 2, 4});
    ASSERT_TRUE(
        program.Load("typedef struct { long a, b, beyond; } FIELDS; typedef struct { long x; } WORDS;\n"
                     "WORDS* c = { bad }\n"
                     "WORDS* d = { } WORDS* b = { } FIELDS* z = { b = 7; beyond = 8; }"));

    EXPECT_FALSE(program.compiler.RunDataChecker(*program.module));
    // z comes first by its priority 0, then b and c by name, although the source has c, d, b, z.
    // The object c is allocated before its text is parsed, so its name is noted before the error,
    // and d is not reached.
    EXPECT_EQ(made, "zbc");
    EXPECT_EQ(program.output, "Error in  'MAIN' line 2: Bad word\n< WORDS* c = { bad } >\n");
    EXPECT_EQ(program.Read<Thing*>("z"), &thing);
    // The script does not set a, so the value from the constructor has to survive the copying of
    // b.
    EXPECT_EQ(thing.a, -1);
    EXPECT_EQ(thing.b, 7);
}

TEST(Module, SetMembersSurviveDefaultsInTheScriptsOwnStorage) {
    RunningProgram program;
    // The constructor writes -1 over both members in the very storage where the script's b = 7
    // stands, so the set members have to be written again after it.
    const auto with_defaults = [](void* storage, const char*) -> void* { return new (storage) Thing; };
    program.compiler.registry().SetType("THING", {.alloc = with_defaults, .size = sizeof(Thing)});
    ASSERT_TRUE(program.Load("typedef struct { long a, b; } THING; THING* thing = { b = 7; }"));
    ASSERT_TRUE(program.compiler.RunDataChecker(*program.module));
    EXPECT_EQ(program.Read<int>("thing.a"), -1);
    EXPECT_EQ(program.Read<int>("thing.b"), 7);
}

}  // namespace
}  // namespace tesmar::quill
