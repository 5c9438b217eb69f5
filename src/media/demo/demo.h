// Demo files: the window messages that reached the main window, and each frame's times and raw mouse and joystick
// readings, so that replaying them drives a deterministic game as the recorded run did.
//
// formats/demo/demo_tape.h describes the file. A replay reads it whole when it starts.
#pragma once

#include <cstdint>
#include <string_view>

#include "formats/demo/demo_tape.h"

namespace tesmar {

/// Starts recording into a file of the save folder; a running demo ends first. False if the file cannot be made.
bool Demo_StartRecord(std::string_view name, uint32_t flags);

/// Starts replaying a file of the save folder. False if it cannot be opened.
bool Demo_StartReplay(std::string_view name);

/// Ends recording or replay.
void Demo_Stop();

/// Called for every message of the main window. True while recording.
bool Demo_RecordEvent(uint32_t code, uint32_t a, uint32_t b);

/// After the input update: writes the frame's marker and blocks.
void Demo_RecordFrame();

/// Before the input update: feeds the messages of the next recorded frame to the window and its readings to the
/// input. False when nothing replays, or at the end of the file, which ends the replay.
bool Demo_ReplayFrame();

/// At the frame-timing step of a replay: imposes the recorded frame's times.
void Demo_ApplyFrameTimes();

/// Whether a message may be handed to the window again: those that carry no pointer.
bool Demo_IsReplayable(uint32_t code);

/// The window procedure that replayed messages go to; set from above.
struct DemoHooks {
    void (*dispatch)(uint32_t code, uint32_t a, uint32_t b) = nullptr;
};
DemoHooks& Demo_Hooks();

}  // namespace tesmar
