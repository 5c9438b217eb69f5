// Replay hands the window only messages that carry no pointer: a recorded address means nothing in another run.
#include "media/demo/demo.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "media/input/input.h"

namespace tesmar {
namespace {

enum RecordMode : var { kIdle = 0, kRecording = kVarOne, kReplaying = 2 * kVarOne };

struct Record {
    uint32_t code, a, b;
};
static_assert(sizeof(Record) == 12);

struct Demo {
    std::FILE* file = nullptr;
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
    demo.has_times = false;
    ev::record_mode = kIdle;
    if (name.empty()) return std::nullopt;
    return File_SavePath(name, -1, SavePathMode::kCreateFolder);
}

bool Write(const void* bytes, size_t size) { return std::fwrite(bytes, size, 1, demo.file) == 1; }
bool Read(void* bytes, size_t size) { return std::fread(bytes, size, 1, demo.file) == 1; }

/// Follows the buttons through their messages, for the input update of a replay.
void TrackButton(uint32_t code) {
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

bool ReadFrameBlocks() {
    if ((demo.flags & kDemoMouse) && !Read(&Input_MouseReading(), sizeof(MouseReading))) return false;
    return !(demo.flags & kDemoJoysticks) || Read(Input_JoystickReadings(), kJoystickReadingBytes);
}

}  // namespace

DemoHooks& Demo_Hooks() { return hooks; }

bool Demo_IsReplayable(uint32_t code) {
    const bool keys = code >= WM_KEYFIRST && code <= WM_KEYLAST;
    const bool mouse = code >= WM_MOUSEFIRST && code <= WM_MOUSEHWHEEL;
    const bool window = code == WM_SIZE || code == WM_CLOSE || code == WM_ACTIVATEAPP || code == WM_COMMAND;
    return keys || mouse || window || (code >= WM_USER && code < kDemoFrameMarker);
}

bool Demo_StartRecord(std::string_view name, uint32_t flags) {
    const auto path = Open(name);
    if (!path || !(demo.file = std::fopen(path->c_str(), "wb"))) return false;
    demo.flags = flags;
    if (!Write(&flags, sizeof flags)) {
        Open({});
        return false;
    }
    ev::record_mode = kRecording;
    return true;
}

bool Demo_StartReplay(std::string_view name) {
    const auto path = Open(name);
    if (!path || !(demo.file = std::fopen(path->c_str(), "rb"))) return false;
    if (!Read(&demo.flags, sizeof demo.flags)) {
        Open({});
        return false;
    }
    demo.buttons = 0;
    Input_SetReplayedButtons(0);
    ev::record_mode = kReplaying;
    return true;
}

void Demo_Stop() { Open({}); }

bool Demo_RecordEvent(uint32_t code, uint32_t a, uint32_t b) {
    if (ev::record_mode != kRecording || !demo.file) return false;
    if (code < kDemoFrameMarker) {
        const Record record{code, a, b};
        Write(&record, sizeof record);
    }
    return true;
}

void Demo_RecordFrame() {
    if (ev::record_mode != kRecording || !demo.file) return;
    const Record marker{kDemoFrameMarker, static_cast<uint32_t>(ev::time_step), static_cast<uint32_t>(ev::time_frame)};
    Write(&marker, sizeof marker);
    if (demo.flags & kDemoMouse) Write(&Input_MouseReading(), sizeof(MouseReading));
    if (demo.flags & kDemoJoysticks) Write(Input_JoystickReadings(), kJoystickReadingBytes);
}

bool Demo_ReplayFrame() {
    if (ev::record_mode != kReplaying || !demo.file) return false;
    for (Record record; Read(&record, sizeof record);) {
        if (record.code < kDemoFrameMarker) {
            TrackButton(record.code);
            if (Demo_IsReplayable(record.code) && hooks.dispatch) hooks.dispatch(record.code, record.a, record.b);
            if (ev::record_mode != kReplaying) return false;  // the message has ended the replay
            continue;
        }
        if (record.code > kDemoFrameMarker) return true;
        if (!ReadFrameBlocks()) break;
        demo.time_step = static_cast<var>(record.a);
        demo.time_frame = static_cast<var>(record.b);
        demo.has_times = true;
        return true;
    }
    Demo_Stop();
    return false;
}

void Demo_ApplyFrameTimes() {
    if (ev::record_mode != kReplaying || !std::exchange(demo.has_times, false)) return;
    ev::time_step = demo.time_step;
    ev::time_frame = demo.time_frame;
}

}  // namespace tesmar
