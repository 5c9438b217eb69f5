// The frame step.
#pragma once

namespace tesmar {

/// Runs one frame; false when the game has ended.
bool Frame_Step();

/// The client's half of a frame: sends entity updates, shows the last picture and renders the next.
void Frame_Client();

}  // namespace tesmar
