// The course of a script test: write the script, apply the set-up directives, start the host, wait, check.
#include "script_test.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"
#include "checks.h"
#include "host_plan.h"
#include "platform/handles.h"
#include "setup.h"

namespace tesmar {
namespace {

// Returning TRUE keeps the enumeration going, so each top-level window of the process gets the
// message. It is posted, not sent: a hung window cannot block the test.
BOOL CALLBACK CloseIfOwned(HWND window, LPARAM process_id) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(process_id)) PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

/// The host program. It does not outlive its time limit or this object.
class ScriptTest::Process {
public:
    // The time limit counts from just before the process is created. The run folder is the working
    // directory, so the script's relative file names end up there. If the start fails, the process
    // handle stays null and GoesOn says no at once.
    Process(const RunFolder& folder, const Launch& launch)
        : deadline_(GetTickCount64() + launch.seconds_allowed * 1000) {
        std::string command_line = launch.CommandLine();
        STARTUPINFOA startup{.cb = sizeof startup};
        PROCESS_INFORMATION created{};
        EXPECT_TRUE(CreateProcessA(folder.Path(launch.program).string().c_str(), command_line.data(), nullptr, nullptr,
                                   false, 0, nullptr, folder.Path().string().c_str(), &startup, &created))
            << "cannot start " << launch.program;
        const KernelHandle thread(created.hThread);
        handle_.reset(created.hProcess);
        id_ = created.dwProcessId;
    }

    ~Process() {
        // Termination is only begun by TerminateProcess. The wait lets the process really go, so
        // that its files are released before they are read or removed. For a process that has
        // already ended the call fails, and there is no wait.
        if (handle_ && TerminateProcess(handle_.get(), 1)) WaitForSingleObject(handle_.get(), 5000);
    }

    /// Waits a moment, and tells whether the process is still running and still allowed to.
    bool GoesOn() const {
        // Returns early when the process ends, so the 50 ms are an upper bound for one call. False
        // can also mean that time is up while the process still runs; ExitStatus tells the two
        // apart.
        return handle_ && WaitForSingleObject(handle_.get(), 50) == WAIT_TIMEOUT && GetTickCount64() < deadline_;
    }

    /// Asks each of its top-level windows to close.
    void CloseWindows() const { EnumWindows(CloseIfOwned, static_cast<LPARAM>(id_)); }

    /// Nothing while it runs.
    std::optional<uint32_t> ExitStatus() const {
        DWORD status = STILL_ACTIVE;
        GetExitCodeProcess(handle_.get(), &status);
        return status == STILL_ACTIVE ? std::nullopt : std::optional<uint32_t>(status);
    }

private:
    KernelHandle handle_;
    DWORD id_ = 0;
    uint64_t deadline_;
};

// The main file's name serves as the folder's role, so two engines in one test need different
// names to get different folders.
ScriptTest::ScriptTest(std::string_view main_file, std::string_view script, std::source_location where)
    : folder(main_file), source_{where.file_name(), static_cast<int>(where.line())} {
    Load(main_file, script);
}

// The script is renamed but keeps its extension: keys.c is run as main.c. A missing script fails
// the test, and loading goes on with an empty text.
ScriptTest::ScriptTest(const std::filesystem::path& script)
    : source_{(script.root_directory() / script.relative_path()).generic_string(), 1} {
    const auto text = ReadWholeFile(script);
    if (!text) source_.Fail("there is no such script");
    Load("main" + script.extension().string(), text.value_or(""));
}

// Defaulted here because unique_ptr needs the complete Process to delete it. Members go in reverse
// order, so the process is ended before the folder is removed.
ScriptTest::~ScriptTest() = default;

// Splits the directives at each "again", which makes one more run than there are "again" lines.
// With "options -REC", "again", "options -RPL", the first run gets only -REC and the second only
// -RPL.
void ScriptTest::Load(std::string_view main_file, std::string_view script) {
    ScannedScript scanned = ScanScript(script, source_);
    main_file_ = main_file;
    lines_not_reached_ = scanned.expectation_lines;
    runs_.emplace_back();
    for (Directive& directive : scanned.directives) {
        if (directive.Keyword() == "again") {
            runs_.emplace_back();
        } else {
            runs_.back().push_back(directive);
        }
    }
    folder.Write(main_file, scanned.text);
    for (const std::filesystem::path& file : std::filesystem::directory_iterator(ScriptsFolder() / "common")) {
        folder.Write(file.filename().string(), *ReadWholeFile(file));
    }
}

// The directive joins the front of the queue, behind those from the script. Start takes its run
// off the queue, so a call after Start affects the following run, and adds a run if none was left.
ScriptTest& ScriptTest::With(std::string_view directive, std::source_location where) {
    if (runs_.empty()) runs_.emplace_back();
    runs_.front().emplace_back(directive, Place{where.file_name(), static_cast<int>(where.line())});
    return *this;
}

void ScriptTest::Run() {
    do {
        Start();
        Finish();
    } while (!runs_.empty());
}

void ScriptTest::Start() {
    if (runs_.empty()) runs_.emplace_back();
    // Built anew for each run, so options and input do not carry over. The files in the folder do,
    // which lets a second run replay what the first recorded.
    Launch launch{.main_file = main_file_, .data_folder = std::filesystem::path(source_.file).parent_path() / "data"};
    checks_.clear();
    for (const Directive& directive : runs_.front()) {
        const bool sets_up = ApplySetup(directive, folder, launch);
        if (IsCheck(directive)) {
            checks_.push_back(directive);
        } else if (!sets_up) {
            directive.Fail("unknown directive '" + directive.Keyword() + "'");
        }
    }
    // Only now, since the loop above walks this very element.
    runs_.pop_front();
    // The old log and boxes have to go before the engine starts, or WaitForLog could find its text
    // in the previous run's log.
    folder.RemoveLog();
    folder.Write(kHostBoxesFile, "");
    folder.Write(kHostPlanFile, launch.host_plan);
    process_ = std::make_unique<Process>(folder, launch);
}

bool ScriptTest::WaitForLog(std::string_view text) {
    return WaitUntil([&] { return folder.Log().find(text) != std::string::npos; },
                     "the log to say: " + std::string(text));
}

bool ScriptTest::WaitUntil(const std::function<bool()>& holds, std::string_view what) {
    for (bool running = true; running;) {
        // The condition is asked once more after the process has ended, so a line logged just
        // before the exit still counts.
        running = process_->GoesOn();
        if (holds()) return true;
    }
    source_.Fail("waited in vain for " + std::string(what));
    return false;
}

void ScriptTest::Finish() {
    while (process_->GoesOn()) {
    }
    // Read before the reset, which kills an engine that has run out of time. Such a run has no
    // status, rather than the one the kill would give it.
    const std::optional<uint32_t> status = process_->ExitStatus();
    process_.reset();

    const Outcome outcome{folder, status, folder.Log(), Boxes()};
    ApplyChecks(checks_, outcome, source_);
    CheckExpectations(outcome.log);
    if (testing::Test::HasFailure()) {
        std::cout << "The log ends:\n"
                  << Str_Tail(outcome.log, 2000) << '\n'
                  << folder.Read("tsmerr.txt").value_or("") << '\n';
    }
}

void ScriptTest::Close() {
    process_->CloseWindows();
    Finish();
}

// Expectations reached in this run are not crossed off, so a later Finish still wants to see them
// reached.
void ScriptTest::Kill() { process_.reset(); }

ScriptTest& ScriptTest::PlaysOneRole() {
    one_role_ = true;
    return *this;
}

/// The functions of common/expect.* log "[held LINE]" or "[failed LINE] reason".
void ScriptTest::CheckExpectations(const std::string& log) {
    auto place_of = [this](int line) { return Place{source_.file, source_.line + std::max(line, 1) - 1}; };
    std::istringstream entries(log);
    for (std::string entry; std::getline(entries, entry);) {
        int line;
        if (std::sscanf(entry.c_str(), "[failed %d", &line) == 1) {
            // Without a "]", find gives npos, and npos + 1 wraps to 0, so the whole entry becomes
            // the reason.
            place_of(line).Fail(entry.substr(entry.find(']') + 1));
        } else if (std::sscanf(entry.c_str(), "[held %d", &line) != 1) {
            continue;
        }
        // A failed expectation was reached as well, so it is not reported a second time as
        // missing.
        std::erase(lines_not_reached_, line);
    }
    // Judged only after the last run, as any of the runs may reach a line. One failure at the
    // first such line stands for them all, with their number.
    if (runs_.empty() && !lines_not_reached_.empty() && !one_role_) {
        place_of(lines_not_reached_[0]).Fail(Str_Format("never reached (%zu such lines)", lines_not_reached_.size()));
        lines_not_reached_.clear();
    }
}

std::vector<std::string> ScriptTest::Boxes() const {
    std::vector<std::string> boxes;
    // Records end in a NUL, so a box's text may contain line breaks. The last NUL does not yield
    // an extra, empty box.
    std::istringstream records(folder.Read(kHostBoxesFile).value_or(""));
    for (std::string box; std::getline(records, box, '\0');) boxes.push_back(box);
    return boxes;
}

Picture ScriptTest::Screenshot(std::string_view name) const {
    std::optional<Picture> picture = Picture::Load(folder.Path(name));
    if (!picture) source_.Fail("cannot read the image " + std::string(name));
    return picture.value_or(Picture{});
}

}  // namespace tesmar
