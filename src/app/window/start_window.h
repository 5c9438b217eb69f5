// The start window: a page of the definition file, built into the main window until the video device takes that over.
#pragma once

#include <windows.h>

#include "formats/start_window/wdf.h"

namespace tesmar {

/// Makes a file's bytes the definition; the built-in one is used if they are not valid.
void Wdf_Load(ByteSpan file);

/// What the definition adds to the command line.
std::string_view Wdf_CommandText();

/// Destroys the controls that are left and forgets the definition.
void StartWin_Free();

/// Builds the page with that id into the main window and shows it. False, and no current page, if there is none.
bool StartWin_Build(WdfPageId id);

/// Whether there is a current page.
bool StartWin_HasPage();

/// Destroys the current page's controls; the page is still painted.
void StartWin_DestroyControls();

/// Paints the current page, if any, as the answer to WM_PAINT.
void StartWin_OnPaint(HWND window);

/// Runs one of the current page's event lists and dispatches the messages that result.
void StartWin_RunEvents(WdfEventSlot slot);

/// Appends a text to a text field, counted from 0, if the page has it.
void StartWin_AppendText(int field, const char* text, size_t length);

/// Moves the progress bar, if any, one step on.
void StartWin_StepProgress();

/// Lets the user press the start button; false if the page has none.
bool StartWin_EnableStartButton();

/// Turns the start window into the game's window. In console mode its text fields stay.
void Win_PrepareForVideo();

}  // namespace tesmar
