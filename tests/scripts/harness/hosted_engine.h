// The real library inside the test's own process, for tests that are the host: they run frames one by one, read the
// engine variable block and call exports.
//
//     HostedEngine engine;
//     engine.folder.Write("main.wdl", "var score = 3;");
//     ASSERT_TRUE(engine.Open("main.wdl"));
//     EXPECT_EQ(*static_cast<var*>(EXPORTED(engine_getobj)("score")), 3 * 1024);
#pragma once

#include "box_watcher.h"
#include "run_folder.h"
#include "setup.h"
#include "tesmar.h"

/// An export of the library, with the type that tesmar.h gives it.
#define EXPORTED(name) reinterpret_cast<decltype(&::name)>(::tesmar::HostedEngine::Export(#name))

namespace tesmar {

class HostedEngine {
public:
    /// Makes the run folder the current one.
    HostedEngine();

    /// Closes the engine if it is open, and fails the test if there are boxes that it has not taken.
    ~HostedEngine();

    /// engine_open with `command_line` and `options`. Gives the block, or null.
    ::ENGINE_VARS* Open(std::string_view command_line, std::string_view options = kUnattendedOptions, int32_t debug = 0);

    /// Runs frames; false once the engine has stopped.
    bool Frames(int count = 1);

    /// engine_close.
    int Close();

    /// The boxes since the last call, each as "caption: text".
    std::vector<std::string> TakeBoxes() { return std::exchange(boxes_, {}); }

    /// An export of the library, which is loaded on first use; null if there is none.
    static void* Export(const char* name);

    const RunFolder folder;
    ::ENGINE_VARS* vars = nullptr;      ///< While the engine is open.
    BoxAnswer answer = BoxAnswer::kOk;  ///< What every box is told.

private:
    std::vector<std::string> boxes_;
    BoxWatcher watcher_;
};

}  // namespace tesmar
