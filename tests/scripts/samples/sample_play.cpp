/*
 * Copies a sample into a test's folder for tesmar.exe to play, and turns key strokes into the
 * bytes of a demo tape. Press, Release and Close queue window messages under their frame through
 * Add, and Build writes the frames out in order.
 */
#include "sample_play.h"

#include <windows.h>

#include <algorithm>

namespace tesmar {
namespace {

/// The lParam of a key message: one stroke, the key's scan code and `flags`.
uint32_t KeyData(unsigned key, uint16_t flags) { return MAKELONG(1, MapVirtualKeyA(key, MAPVK_VK_TO_VSC) | flags); }

}  // namespace

std::filesystem::path SampleFolder(std::string_view name) { return StageFolder() / "samples" / name; }

std::string SampleScript(std::string_view name, std::string_view main_file) {
    return ReadWholeFile(SampleFolder(name) / main_file).value_or("");
}

void PlayShipped(ScriptTest& game, std::string_view name, std::string_view main_file) {
    for (const std::filesystem::path& file : std::filesystem::directory_iterator(SampleFolder(name))) {
        game.folder.Write(file.filename().string(), *ReadWholeFile(file));
    }
    game.With("program tesmar.exe").With("video").With("main " + std::string(main_file));
}

DemoTape& DemoTape::Press(int frame, unsigned key) { return Add(frame, {WM_KEYDOWN, key, KeyData(key, 0)}); }

DemoTape& DemoTape::Release(int frame, unsigned key) {
    // The flags mark the key as going up and as held before, as Windows does in a real WM_KEYUP.
    return Add(frame, {WM_KEYUP, key, KeyData(key, KF_UP | KF_REPEAT)});
}

DemoTape& DemoTape::Close(int frame) { return Add(frame, {WM_CLOSE, 0, 0}); }

Bytes DemoTape::Build() const {
    // time_step is 16 ticks a second, in units of 1/1024.
    constexpr uint32_t kStep = 16 * 1024 / 60;
    ByteWriter tape;
    tape.U32(0);  // no mouse or joystick blocks
    for (const std::vector<std::array<uint32_t, 3>>& messages : frames_) {
        for (const auto& message : messages) tape.Write(message);
        // Ends each frame, even one without messages, so idle frames pass time too; the step is
        // 16384 / 60, cut to 273.
        tape.Write(std::array<uint32_t, 3>{0x1500, kStep, kStep});
    }
    return tape.Release();
}

DemoTape& DemoTape::Add(int frame, const std::array<uint32_t, 3>& message) {
    // Frames count from 1: frame 3 on an empty tape makes three and fills index 2. The max keeps
    // later frames when an earlier one is added.
    frames_.resize(std::max<size_t>(frames_.size(), frame));
    frames_[frame - 1].push_back(message);
    return *this;
}

}  // namespace tesmar
