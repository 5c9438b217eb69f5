// Replay hands the window only messages that carry no pointer: a recorded address means nothing in another run.
#include "media/demo/demo.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "media/input/input.h"

namespace tesmar {
namespace {

// Records window messages and frame data to a file, or plays them back, with `ev::record_mode` and
// `demo` holding the state of the one demo that can run. While recording, messages are written as
// they arrive and `Demo_RecordFrame` closes each frame with a marker. In a replay,
// `Demo_ReplayFrame` feeds one such frame to the window and the input, and `Demo_ApplyFrameTimes`
// later imposes its times. Starting, stopping and failing all go through `Open`, which first ends
// whatever was running.
enum RecordMode : var { kIdle = 0, kRecording = kVarOne, kReplaying = 2 * kVarOne };

struct Demo {
    std::FILE* file = nullptr;  ///< while recording
    std::vector<uint8_t> tape_bytes;
    std::optional<DemoTape> tape;  ///< while replaying
    uint32_t flags = 0;
    var time_step = 0, time_frame = 0;
    bool has_times = false;
    uint32_t buttons = 0;  // of the replayed button messages
} demo;

DemoHooks hooks;

/// Ends the open file; a name gives the path of the next one.
std::optional<std::string> Open(std::string_view name) {
    if (demo.file) std::fclose(demo.file);
    demo.file = nullptr;
    // The tape was opened on these bytes, so it is dropped before they are cleared.
    demo.tape.reset();
    demo.tape_bytes.clear();
    demo.has_times = false;
    ev::record_mode = kIdle;
    if (name.empty()) return std::nullopt;
    return File_SavePath(name, -1, SavePathMode::kCreateFolder);
}

bool Write(const void* bytes, size_t size) { return std::fwrite(bytes, size, 1, demo.file) == 1; }

/// Follows the buttons through their messages, for the input update of a replay.
void TrackButton(uint32_t code) {
    // The bits match those of the input update, which reads them in place of the device during a
    // replay. Left down, right down, left up gives 1, 3, 2.
    constexpr uint32_t kLeft = 1, kRight = 2, kMiddle = 4;
    switch (code) {
        case WM_LBUTTONDOWN: demo.buttons |= kLeft; break;
        case WM_LBUTTONUP: demo.buttons &= ~kLeft; break;
        case WM_RBUTTONDOWN: demo.buttons |= kRight; break;
        case WM_RBUTTONUP: demo.buttons &= ~kRight; break;
        case WM_MBUTTONDOWN: demo.buttons |= kMiddle; break;
        case WM_MBUTTONUP: demo.buttons &= ~kMiddle; break;
        default: return;
    }
    Input_SetReplayedButtons(demo.buttons);
}

void ApplyBlocks(const DemoFrame& frame) {
    // A block that is absent or of another size leaves the previous reading as it is; the exact
    // match also keeps the copy within both buffers.
    if (frame.mouse.size() == sizeof(MouseReading))
        std::memcpy(&Input_MouseReading(), frame.mouse.data(), sizeof(MouseReading));
    if (frame.joysticks.size() == kJoystickReadingBytes) {
        std::memcpy(Input_JoystickReadings(), frame.joysticks.data(), kJoystickReadingBytes);
    }
}

}  // namespace

DemoHooks& Demo_Hooks() { return hooks; }

bool Demo_IsReplayable(uint32_t code) {
    const bool keys = code >= WM_KEYFIRST && code <= WM_KEYLAST;
    const bool mouse = code >= WM_MOUSEFIRST && code <= WM_MOUSEHWHEEL;
    // Window messages are admitted one by one, since many others carry addresses: WM_SETTEXT, for
    // instance, points to its text and is refused.
    const bool window = code == WM_SIZE || code == WM_CLOSE || code == WM_ACTIVATEAPP || code == WM_COMMAND;
    return keys || mouse || window || (code >= WM_USER && code < kDemoFrameMarker);
}

bool Demo_StartRecord(std::string_view name, uint32_t flags) {
    const auto path = Open(name);
    if (!path || !(demo.file = std::fopen(path->c_str(), "wb"))) return false;
    demo.flags = flags;
    // The flags open the file, ahead of any message, because a replay needs them to know which
    // blocks follow each marker.
    if (!Write(&flags, sizeof flags)) {
        Open({});
        return false;
    }
    ev::record_mode = kRecording;
    return true;
}

bool Demo_StartReplay(std::string_view name) {
    const auto path = Open(name);
    if (!path) return false;
    std::ifstream file(*path, std::ios::binary);
    demo.tape_bytes.assign(std::istreambuf_iterator<char>(file), {});
    demo.tape = DemoTape::Open(demo.tape_bytes);
    // Reading through the buffer iterators does not set the stream's end or fail bits, so `!file`
    // here means that the file could not be opened.
    if (!file || !demo.tape) {
        Open({});
        return false;
    }
    demo.flags = demo.tape->Flags();
    demo.buttons = 0;
    Input_SetReplayedButtons(0);
    ev::record_mode = kReplaying;
    return true;
}

void Demo_Stop() { Open({}); }

bool Demo_RecordEvent(uint32_t code, uint32_t a, uint32_t b) {
    if (ev::record_mode != kRecording || !demo.file) return false;
    // A code from the marker upwards would be mistaken for the end of a frame, so it is left out,
    // though the call still returns true. Messages that cannot be replayed are written too; the
    // replay filters them.
    if (code < kDemoFrameMarker) {
        const DemoRecord record{code, a, b};
        Write(&record, sizeof record);
    }
    return true;
}

void Demo_RecordFrame() {
    if (ev::record_mode != kRecording || !demo.file) return;
    // The marker comes after the frame's messages and carries its times; the blocks follow it,
    // mouse before joysticks.
    const DemoRecord marker{kDemoFrameMarker, static_cast<uint32_t>(ev::time_step),
                            static_cast<uint32_t>(ev::time_frame)};
    Write(&marker, sizeof marker);
    if (demo.flags & kDemoMouse) Write(&Input_MouseReading(), sizeof(MouseReading));
    if (demo.flags & kDemoJoysticks) Write(Input_JoystickReadings(), kJoystickReadingBytes);
}

bool Demo_ReplayFrame() {
    if (ev::record_mode != kReplaying || !demo.tape) return false;
    const std::optional<DemoFrame> frame = demo.tape->Next();
    if (!frame) {
        Demo_Stop();
        return false;
    }
    // The blocks point into the tape, which a message may end, so they are taken first.
    if (frame->has_times) {
        ApplyBlocks(*frame);
        demo.time_step = static_cast<var>(frame->time_step);
        demo.time_frame = static_cast<var>(frame->time_frame);
        demo.has_times = true;
    }
    for (const DemoRecord& message : frame->messages) {
        // Buttons are tracked even when no hook is set, since the input update takes them from
        // here and not from the window.
        TrackButton(message.code);
        if (Demo_IsReplayable(message.code) && hooks.dispatch) hooks.dispatch(message.code, message.a, message.b);
        if (ev::record_mode != kReplaying) return false;  // the message has ended the replay
    }
    return true;
}

void Demo_ApplyFrameTimes() {
    // The exchange uses up the times, so each recorded frame imposes them once; a second call
    // before the next frame changes nothing.
    if (ev::record_mode != kReplaying || !std::exchange(demo.has_times, false)) return;
    ev::time_step = demo.time_step;
    ev::time_frame = demo.time_frame;
}

}  // namespace tesmar
