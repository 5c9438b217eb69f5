// How sound, media and input take part in opening, starting, the frame and closing.
#pragma once

namespace tesmar {

/// Forgets every SOUND and what the devices knew; for a new run of the engine.
void Media_Reset();

/// Opens the mixer and the sound device while sound is on, then the input devices.
void Devices_Open();

/// Closes what Devices_Open opened, in reverse.
void Devices_Close();

/// Adds the SOUND statement, and lets Quill programs declare sounds.
void Media_AddKeywords();
void Quill_DefineMediaTypes();

/// Makes the beep sound of "beep.wav", quietly, since the file may be missing.
void Media_CreateBeep();

/// The frame's step for media and sound.
void Media_FrameUpdate();

/// Stops every sound and removes the SOUND objects.
void Media_FreeSounds();

/// Connects sound to the world and the renderer.
void Media_InstallHooks();

}  // namespace tesmar
