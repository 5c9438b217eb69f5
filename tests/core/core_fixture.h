// A freshly reset core in a folder of its own, with message boxes recorded and script errors written to their file.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/diag/errors.h"
#include "core/diag/script_errors.h"
#include "core/hooks.h"
#include "core/memory/heap.h"
#include "core/objects/engine_vars.h"

namespace tesmar {

// Each test must take the boxes it expects with TakeBoxes, as any left over fail it in TearDown.
class CoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder_);
        std::filesystem::current_path(folder_);
        // The reset comes before the settings, which would otherwise be at its mercy.
        Core_Reset();
        engine_state.start_mode = MODE_WDL;
        engine_state.errors_to_file = true;
        // Zero keeps script errors from waiting for a key.
        script_errors.pause_limit = 0;
        answer = IDOK;
        // Assigning the whole structure also clears the hooks that an earlier test has set.
        core_hooks = {.message_box = [](const char* text, const char* caption, uint32_t style) {
            boxes_ += std::string(caption) + ": " + text + (style & MB_OKCANCEL ? " [Cancel]" : "");
            return answer;
        }};
        ASSERT_TRUE(EngVar_RegisterAll());
    }

    void TearDown() override {
        Core_Reset();
        EXPECT_EQ(TakeBoxes(), "");
        // Windows does not remove a folder that is some process's current one, so the test leaves
        // it first.
        std::filesystem::current_path(folder_.parent_path());
        std::filesystem::remove_all(folder_);
    }

    /// The boxes since the last call.
    static std::string TakeBoxes() { return std::exchange(boxes_, {}); }

    /// Whether the script errors since the last call mention `text`.
    static testing::AssertionResult Reported(std::string_view text) {
        // Clearing file_begun makes the next script error start the file anew, so each call sees
        // only newer errors. If none was written, a file left lying there is not read.
        const std::string errors = std::exchange(script_errors.file_begun, false) ? Read("tsmerr.txt") : "";
        return testing::AssertionResult(errors.find(text) != std::string::npos) << "the errors were: " << errors;
    }

    // A missing file reads as an empty string.
    static std::string Read(const char* path) { return (std::ostringstream() << std::ifstream(path).rdbuf()).str(); }

    // Binary mode keeps line ends and zero bytes as given.
    static void Write(const std::filesystem::path& path, std::string_view content) {
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // What the recorded box returns; SetUp sets it to OK again.
    static inline int answer;

private:
    static inline std::string boxes_;
    // The process number keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("core_test" + std::to_string(GetCurrentProcessId()));
};

}  // namespace tesmar
