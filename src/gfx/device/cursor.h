// The two cursors that the engine does not draw itself: the Windows cursor, and the device's hardware cursor.
#pragma once

namespace tesmar {

struct BMAP;

/// Tells which bitmap the 2D layers show as mouse pointer, or null. Removing the bitmap clears it.
void Cursor_SetPointerBitmap(BMAP* bitmap);
BMAP* Cursor_PointerBitmap();

/// Shows the Windows cursor that `MOUSE_POINTER` chooses, or hides it behind the engine's own pointer.
void Cursor_Update();

/// While `MOUSE_SYNC` is set, shows the pointer bitmap as the device's cursor; otherwise hides that cursor.
void Mouse_SetHardwareCursor();

/// Makes the next `Mouse_SetHardwareCursor` hand its image to the device again.
void Cursor_Invalidate();

}  // namespace tesmar
