// Playing the shipped samples through tesmar.exe, with keys from a demo tape.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../harness/script_test.h"
#include "base/bytes.h"

namespace tesmar {

std::filesystem::path SampleFolder(std::string_view name);

/// The text of one of the sample's files; empty if it has none of that name.
std::string SampleScript(std::string_view name, std::string_view main_file);

/// Fills the game's folder with the sample as it ships, and has tesmar.exe play it with video.
void PlayShipped(ScriptTest& game, std::string_view name, std::string_view main_file);

/// The input of a run, frame by frame: key strokes and a steady time_step, which makes the run repeatable.
class DemoTape {
public:
    DemoTape& Press(int frame, unsigned key);
    DemoTape& Release(int frame, unsigned key);
    DemoTape& Tap(int frame, unsigned key) { return Press(frame, key).Release(frame + 2, key); }
    /// The player closes the window; the tape ends there.
    DemoTape& Close(int frame);

    /// The file, at 60 frames a second.
    Bytes Build() const;

private:
    DemoTape& Add(int frame, const std::array<uint32_t, 3>& message);

    std::vector<std::vector<std::array<uint32_t, 3>>> frames_;
};

}  // namespace tesmar
