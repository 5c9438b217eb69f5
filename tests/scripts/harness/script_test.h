// Runs a script through the real library, in a process and a folder of its own, and holds the run against the script's
// directives and expectations. Every script in tests/scripts/ goes through this class; a C++ test uses it directly when
// it has files to generate, several engines to run, or more to check:
//
//     ScriptTest test("main.wdl", R"(
//         //@ log loaded
//         function main { level_load("room.wmb"); diag("loaded"); sys_exit(NULL); })");
//     test.folder.Write("room.wmb", BuildRoom());
//     test.Run();
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <source_location>

#include "directive.h"
#include "picture.h"
#include "run_folder.h"

namespace tesmar {

class ScriptTest {
public:
    /// The script is written as `main_file`, whose name also tells the folders of one test's engines apart.
    ScriptTest(std::string_view main_file, std::string_view script,
               std::source_location where = std::source_location::current());

    /// A script file. Its "copy" directives name files in the folder data/ beside it.
    explicit ScriptTest(const std::filesystem::path& script);

    ~ScriptTest();

    /// Adds a directive, without its "//@", to the run that starts next.
    ScriptTest& With(std::string_view directive, std::source_location where = std::source_location::current());

    /// For one engine of several that share a script and take its roles: the expectations of the other roles need not
    /// be reached in this one. Those that are reached must still hold.
    ScriptTest& PlaysOneRole();

    /// Starts and finishes every run that is left: one, and another for each "again".
    void Run();

    /// Starts the next run and does not wait for it.
    void Start();

    /// Waits until the running engine has logged `text`. Fails the test if it ends or runs out of time first.
    bool WaitForLog(std::string_view text);

    /// Waits until `holds` is true, asking it about every 50 ms while the engine runs. Fails the test, naming `what`,
    /// if the engine ends or runs out of time first.
    bool WaitUntil(const std::function<bool()>& holds, std::string_view what);

    /// Waits for the engine to end, and checks what it did.
    void Finish();

    /// Closes the running engine's window, as a player would, and waits for the engine to end and checks what it did.
    void Close();

    /// Ends the running engine as a power cut would. Nothing of this run is checked.
    void Kill();

    /// The message boxes of the last run, each as "caption: text".
    std::vector<std::string> Boxes() const;

    /// An image that the run has written. Fails the test, and is empty, if there is none.
    Picture Screenshot(std::string_view name) const;

    const RunFolder folder;

private:
    class Process;

    void Load(std::string_view main_file, std::string_view script);
    void CheckExpectations(const std::string& log);

    Place source_;
    std::string main_file_;
    std::deque<std::vector<Directive>> runs_;
    std::vector<Directive> checks_;
    std::vector<int> lines_not_reached_;
    bool one_role_ = false;
    std::unique_ptr<Process> process_;
};

}  // namespace tesmar
