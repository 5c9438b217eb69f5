// Copies of the screen, into a bitmap or into a file. Requests wait for the end of the frame, when it is complete.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesmar {

struct BMAP;

/// Scales the back buffer into the bitmap's texture.
bool Bmap_CopyBackBuffer(BMAP* bitmap);

/// Asks for the screen in the bitmap's texture, and `with_pixels` in its pixel buffer too. Replaces an earlier request.
void Screen_CaptureRequest(BMAP* bitmap, bool with_pixels, bool now);

/// Carries out the requested capture, if any.
void Screen_Capture();

/// Drops the request if it is for this bitmap.
void Screen_CancelCapture(const BMAP* bitmap);

/// Asks for a screenshot of this frame in the save folder, under the name and number as `File_ScreenshotPath` joins
/// them, and gives the path. Every file asked for gets the same picture, taken when the frame is complete, in the
/// format of its extension. A save folder that cannot be made raises "Failed" with the path, and nothing is asked for.
std::optional<std::string> Screenshot_Request(std::string_view name, int number);

/// Forgets the screenshots asked for.
void Screenshot_CancelAll();

/// Writes the requested screenshots. One that cannot be written raises "Failed" with its path, and the game goes on.
void Screenshot_SavePending();

}  // namespace tesmar
