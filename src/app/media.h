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

/// Finds the input devices that the options allow.
void Media_OpenInput();

/// Reads the input once before the first frame, and starts the demo that the options ask for.
void Media_FinishStart();

/// The first stage of a frame: replays a demo's frame, reads the input and the time, and records the frame. False when
/// the user has forced the engine to end.
bool Media_ReadInputAndTime(void (*time_frame)());

/// Makes the beep sound of "beep.wav", quietly, since the file may be missing.
void Media_CreateBeep();

/// The frame's step for media and sound.
void Media_FrameUpdate();

/// A media file as the main file plays at the first frame, over the screen, looping.
void Media_OpenMainFile();

/// Ends every media stream, while the level closes.
void Media_FreeStreams();

/// Stops every sound and removes the SOUND objects.
void Media_FreeSounds();

/// Connects sound to the world and the renderer.
void Media_InstallHooks();

}  // namespace tesmar
