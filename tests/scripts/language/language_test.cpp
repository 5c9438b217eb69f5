// The Quill language, through the real library. Each program in data/ checks itself (see data/check.h); those in
// data/common/ are C as well, and must write exactly what GCC's build of them writes.
#include <gtest/gtest.h>
#include <process.h>

#include <algorithm>
#include <sstream>

#include "../harness/script_test.h"

namespace tesmar {
namespace {

namespace fs = std::filesystem;

fs::path DataFolder() { return ScriptsFolder() / "language" / "data"; }

// The names come back without their extension, because RunInQuill adds ".c" to them and RunInC
// adds ".exe". Subfolders are not entered.
std::vector<std::string> ProgramsIn(const char* folder) {
    std::vector<std::string> names;
    for (const fs::path& file : fs::directory_iterator(DataFolder() / folder)) {
        if (file.extension() == ".c") names.push_back(file.stem().string());
    }
    return names;
}

// A missing file gives no lines at all, so the callers' checks on the number of lines fail instead
// of a read.
std::vector<std::string> Lines(const std::optional<std::string>& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text.value_or(""));
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

/// Runs a program, holds it to its own checks, and returns what it wrote.
std::vector<std::string> RunInQuill(const char* folder, const std::string& name) {
    ScriptTest test("main.c", ReadWholeFile(DataFolder() / folder / (name + ".c")).value());
    // Headers from every level of data/ land flat beside main.c, so two with the same file name
    // would overwrite each other.
    for (const fs::path& file : fs::recursive_directory_iterator(DataFolder())) {
        if (file.extension() == ".h") test.folder.Write(file.filename().string(), ReadWholeFile(file).value());
    }
    // Requiring this word keeps a program that wrote nothing from passing merely because it has no
    // FAILED line.
    test.With("file out.txt has done").Run();

    const std::vector<std::string> lines = Lines(test.folder.Read("out.txt"));
    for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("FAILED")) << line;
    return lines;
}

std::vector<std::string> RunInC(const std::string& name) {
    const RunFolder folder("gcc");
    const std::string program = (StageFolder() / "gcc" / (name + ".exe")).string();
    // _spawnl joins its arguments with blanks and adds no quotes, so a path with a blank in it
    // would reach the program in pieces.
    const std::string output = '"' + folder.Path("out.txt").string() + '"';
    EXPECT_EQ(_spawnl(_P_WAIT, program.c_str(), name.c_str(), output.c_str(), nullptr), 0);
    return Lines(folder.Read("out.txt"));
}

TEST(Language, CommonProgramsWriteWhatTheyDoInC) {
    for (const std::string& name : ProgramsIn("common")) {
        SCOPED_TRACE(name);
        const std::vector<std::string> quill = RunInQuill("common", name), c = RunInC(name);
        ASSERT_GT(c.size(), 1u);
        const auto [in_quill, in_c] = std::mismatch(quill.begin(), quill.end(), c.begin(), c.end());
        EXPECT_EQ(in_quill == quill.end() ? "" : *in_quill, in_c == c.end() ? "" : *in_c)
            << "in line " << in_c - c.begin() + 1;
    }
}

TEST(Language, DialectProgramsHoldTheirChecks) {
    for (const std::string& name : ProgramsIn("dialect")) {
        SCOPED_TRACE(name);
        EXPECT_GT(RunInQuill("dialect", name).size(), 1u);
    }
}

TEST(Language, EveryEngineHeaderCompilesWhenItComesFirst) {
    for (const fs::path& header : fs::directory_iterator(StageFolder() / "include")) {
        if (header.extension() != ".h") continue;
        SCOPED_TRACE(header.filename().string());
        // The header under test stands before engine.h so that it cannot lean on what engine.h
        // declares.
        const std::string includes = "#include <" + header.filename().string() + ">\n#include <engine.h>\n";
        ScriptTest("main.c", includes + "void main() { sys_exit(NULL); }\n").Run();
    }
}

}  // namespace
}  // namespace tesmar
