// Compiling at start-up: the default include, errors, and the programs that -EXE writes.
#include <gtest/gtest.h>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

constexpr char kGame[] = R"(
    STRING* word = "packed ";
    var factor = 6;
    void main() {
        wait(1);
        var file = file_open_write("out.txt");
        file_str_write(file, word);
        file_var_write(file, factor * 7);
        file_close(file);
        sys_exit(NULL);
    })";

constexpr char kTool[] = R"(
    #include <runtime.h>
    long fopen(char* name, char* mode);
    long fprintf(long file, char* format, ...);
    long fclose(long file);
    int __stdcall WinMain(long instance, long previous, char* command_line, int show) {
        long file = fopen("out.txt", "w");
        fprintf(file, "%g %d", sqrt(2.25), instance != 0);
        fclose(file);
        return 0;
    }
    void main() { fclose(fopen("main_ran.txt", "w")); })";

TEST(QuillDriver, ErrorsCountLinesFromTheScriptsFirst) {
    ScriptTest test("main.c", "var x;\nvoid main() {\n  x = nope;\n}");
    test.With("status 1").With("log Error with MAIN.C").With("no-log Main started");
    test.With("file tsmerr.txt has 'MAIN' line 3: 'nope' undeclared identifier").Run();
}

TEST(QuillDriver, ATokenBeyondTheScannersLimitFailsTheStartWithItsFileAndLine) {
    const std::string name(8192, 'n');
    ScriptTest test("main.c", "#include \"expect.h\"\n#include \"wide.h\"\nvoid main() { sys_exit(NULL); }");
    test.folder.Write("wide.h", "var fits;\nvar " + name + ";\nvar " + name.substr(1) + ";\n");
    test.With("status 1").With("no-log Main started");
    test.With("file tsmerr.txt has 'wide.h' line 2: token too large, exceeds YYLMAX");
    test.With("file tsmerr.txt lacks line 3:").Run();
}

// The engine reads these definitions as it makes their objects, after the compile, and names the line that begins each.
TEST(QuillDriver, AnErrorInADefinitionNamesItsFileAndLine) {
    const struct {
        const char* definition;
        const char* error;
        const char* without = nullptr;  // a sound file is looked for only with a sound device
    } cases[] = {
        {"TEXT* greeting = {\n  pos_x = 10;\n  bogus_keyword = 3;\n}", "Keyword unknown greeting bogus_keyword"},
        {"PANEL* board = {\n  layer = 2;\n  bogus_keyword = 3;\n}", "Keyword unknown board bogus_keyword"},
        {"SOUND* beep = \"nothere.wav\";", "Sound/Music nothere.wav not found", "without -NS"},
        {"BMAP* picture = \"nothere.bmp\";", "Can't open nothere.bmp"},
    };
    for (const auto& [definition, error, without] : cases) {
        SCOPED_TRACE(definition);
        ScriptTest test("main.c",
                        std::string("#include <engine.h>\n\n") + definition + "\n\nvoid main() { sys_exit(NULL); }");
        if (without) test.With(without);
        test.With("status 1").With("no-log Main started");
        test.With(std::string("file tsmerr.txt has Error in  'MAIN' line 3: ") + error);
        test.With("file tsmerr.txt has < " + std::string(definition).substr(0, 12)).Run();
    }
}

TEST(QuillDriver, AnErrorOfTheBackEndFailsTheStart) {
    ScriptTest test("main.c", "typedef struct { long m; } S; S s;\nvoid main() { if (s) sys_exit(NULL); }");
    test.With("status 1").With("file tsmerr.txt has line 2: Syntax error:Can't go to FALSEGOTO:STRUCT@").Run();
}

TEST(QuillDriver, AnyMentionOfIncludeDropsTheDefaultOne) {
    ScriptTest test("main.c", "// #include\nvoid main() { wait(1); }");
    test.With("status 1").With("file tsmerr.txt has undeclared identifier").Run();
}

TEST(QuillDriver, AWdlScriptCanIncludeAProgram) {
    ScriptTest test("main.wdl", "include <part.c>;\nfunction main { wait(5); diag(\"\\nwdl ran\"); sys_exit(NULL); }");
    test.folder.Write("part.c", "void part_startup() { wait(1); diag(\"\\nquill ran\"); }");
    test.With("log quill ran").With("log wdl ran").Run();
}

TEST(QuillDriver, WithoutAMainFileTheViewerIsCompiled) {
    ScriptTest test("unused.c", "");
    test.With("program tesmar.exe").With("main \"\"").With("options -CC").With("status 0");
    test.With("file tsmerr.txt absent").With("no-log function not found").Run();
}

TEST(QuillExecutable, AGameRunsWithoutItsSource) {
    ScriptTest test("game.c", kGame);
    test.With("options -EXE").With("file out.txt is \"packed 42 \"").Run();
    const std::string first = test.folder.Read("game.exe").value();

    test.With("delete game.c").With("delete out.txt").With("program game.exe").With("main \"\"");
    test.With("file out.txt is \"packed 42 \"").Run();

    // Written by a host that carries a program already, the file holds only the new one.
    test.folder.Write("other.c", "void main() { diag(\"\\nthe other\"); sys_exit(NULL); }");
    test.With("program game.exe").With("main other.c").With("options -EXE -CC").With("status 0").Run();
    test.With("program other.exe").With("main \"\"").With("log the other").Run();

    std::string damaged = first;
    damaged[damaged.size() - 3000] ^= 0x40;
    for (const std::string& file : {damaged, first.substr(0, first.size() - 500)}) {
        test.folder.Write("game.exe", file);
        test.With("program game.exe").With("main \"\"").With("status 1").With("no-log Main started");
        test.With("file tsmerr.txt has Damaged code in game.exe").Run();
    }
}

TEST(QuillExecutable, AHostWithoutCodeCompilesItsNamesakeAndKeepsRunningFiles) {
    ScriptTest test("game.c", kGame);
    const std::string host = test.folder.Read("script_host.exe").value();
    test.folder.Write("game.exe", host);
    test.With("program game.exe").With("main \"\"").With("file out.txt is \"packed 42 \"");
    test.With("file tsmerr.txt has Can't write game.exe").Run();
    EXPECT_TRUE(test.folder.Read("game.exe") == host);
}

TEST(QuillExecutable, AWinMainProgramRunsWithoutTheEngine) {
    ScriptTest test("tool.c", kTool);
    test.With("options -EXE").With("status 0").With("file out.txt is 1.5 1").With("file main_ran.txt absent").Run();

    // The emulator would load files that Windows refuses.
    const std::string file = test.folder.Read("tool.exe").value();
    const ByteReader pe = ByteReader(AsBytes(file)).At(ByteReader(AsBytes(file)).At(60).U32());
    const uint32_t last = 248 + 40 * (pe.At(6).U16() - 1);
    const std::vector<uint32_t> before = pe.At(last - 40 + 8).Array<uint32_t>(2),
                                bin = pe.At(last + 8).Array<uint32_t>(4);
    EXPECT_EQ(pe.At(last).FixedText(8), ".bin");
    EXPECT_EQ(bin[1], (before[0] + before[1] + 4095) / 4096 * 4096);
    EXPECT_EQ(pe.At(80).U32(), (bin[0] + bin[1] + 4095) / 4096 * 4096);
    EXPECT_EQ(bin[3] % pe.At(60).U32(), 0u);
    EXPECT_EQ(bin[2] + bin[3], file.size());

    for (const char* name : {"tool.c", "out.txt", "tesmar.dll", "api.def"}) test.With(std::string("delete ") + name);
    test.With("program tool.exe").With("status 0").With("file out.txt is 1.5 1").Run();
}

TEST(QuillExecutable, ABadStubIsReportedAndTheOldFileStays) {
    ScriptTest test("tool.c", kTool);
    test.With("delete PE.DAT").With("write PE.DAT MZ").With("write tool.exe old").With("options -EXE").With("status 0");
    test.With("file tsmerr.txt has Bad executable stub PE.DAT").With("file tool.exe is old").Run();
}

}  // namespace
}  // namespace tesmar
