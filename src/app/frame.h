// The frame step.
#pragma once

namespace tesmar {

/// Runs one frame; false when the game has ended.
bool Frame_Step();

/// The client's half of a frame: sends entity updates, shows the last picture and renders the next.
void Frame_Client();

/// While a level loads: tells `on_level` how far it has come, and draws the 2D layers. See Progress_Update.
void Frame_ShowProgress(int step);

}  // namespace tesmar
