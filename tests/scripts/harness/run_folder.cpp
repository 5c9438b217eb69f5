// A run folder is filled with copies. Hard links could not be removed while another test has the same library loaded.
#include "run_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tesmar {
namespace {

namespace fs = std::filesystem;

/// Of the stage, what a game has beside it.
constexpr const char* kRunTimeFiles[] = {"script_host.exe", "tesmar.exe", "tesmar.dll", "api.def",
                                         "PE.DAT",          "include",    "shadow.dds"};

// Recurses through folders, so "include" arrives with its whole tree. A name that does not exist
// is skipped without a failure, while a file that exists but cannot be copied fails the test.
void Copy(const fs::path& from, const fs::path& to) {
    if (fs::is_directory(from)) {
        fs::create_directories(to);
        for (const fs::path& file : fs::directory_iterator(from)) Copy(file, to / file.filename());
    } else if (fs::exists(from)) {
        EXPECT_TRUE(CopyFileW(from.c_str(), to.c_str(), false)) << "cannot copy " << from;
    }
}

// Needs a running test, since gtest has no current test info outside one. Parameterized tests have
// slashes in their names, which would nest folders: "All/Demo.Run/3" with the role "main.c"
// becomes "All.Demo.Run.3.main.c".
std::string FolderName(std::string_view role) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + '.' + test->name();
    if (!role.empty()) name.append(".").append(role);
    std::ranges::replace(name, '/', '.');
    return name;
}

std::optional<fs::path> FindLog(const fs::path& folder) {
    for (const fs::path& file : fs::recursive_directory_iterator(folder)) {
        if (file.filename().string().starts_with("tsmlog")) return file;
    }
    return std::nullopt;
}

}  // namespace

fs::path StageFolder() {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return fs::path(program).parent_path();
}

fs::path ScriptsFolder() { return (StageFolder() / TESMAR_STAGE_TO_SCRIPTS).lexically_normal(); }

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

// The folder lies in "runs" beside the stage, not inside it. Whatever an earlier run of the same
// test left there is removed first.
RunFolder::RunFolder(std::string_view role) : path_(StageFolder().parent_path() / "runs" / FolderName(role)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
    for (const char* name : kRunTimeFiles) Copy(StageFolder() / name, path_ / name);
}

RunFolder::~RunFolder() {
    if (testing::Test::HasFailure() || std::getenv("KEEP")) {
        // Leaves out the drive: "C:\runs\a" is printed as "/runs/a".
        std::cout << "Kept " << (path_.root_directory() / path_.relative_path()).generic_string() << std::endl;
    } else {
        // With an error code, remove_all reports a locked file instead of throwing, and an
        // exception leaving a destructor would end the whole test program.
        std::error_code still_in_use;
        fs::remove_all(path_, still_in_use);
    }
}

fs::path RunFolder::Path(std::string_view name) const { return name.empty() ? path_ : (path_ / name).make_preferred(); }

void RunFolder::Write(std::string_view name, std::string_view content) const {
    fs::create_directories(Path(name).parent_path());
    // Binary mode keeps "\n" as written. The flush comes before the stream is tested, so that an
    // error in writing out the buffer counts too.
    EXPECT_TRUE(std::ofstream(Path(name), std::ios::binary) << content << std::flush) << "cannot write " << name;
}

void RunFolder::AddPlugin(std::string_view name, std::string_view as) const {
    const std::string file = std::string(name) + ".dll";
    const auto library = ReadWholeFile(StageFolder() / "plugins" / file);
    // ASSERT_TRUE returns from this function on failure, so the dereference below is reached only
    // with a library.
    ASSERT_TRUE(library) << "there is no tests/scripts/plugins/" << name << ".c";
    Write(as.empty() ? "tesmar_plugins/" + file : as, *library);
}

std::string RunFolder::Log() const {
    const auto file = FindLog(path_);
    std::string log = file ? ReadWholeFile(*file).value_or("") : "";
    std::erase(log, '\r');
    return log;
}

// Each removal is followed by a new search from the top, so no directory iterator outlives a
// change to the folder, and several logs all go.
void RunFolder::RemoveLog() const {
    while (const auto file = FindLog(path_)) fs::remove(*file);
}

}  // namespace tesmar
