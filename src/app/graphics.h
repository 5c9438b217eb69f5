// How the graphics layer takes part in start-up and in a frame.
#pragma once

#include "base/bytes.h"

namespace tesmar {

/// The resource archive inside the library, which holds the default font.
ByteSpan Engine_BuiltInArchive();

/// Lets Quill programs declare bitmaps, fonts, materials, panels and texts. Call it between Quill_Init and
/// Quill_Compile.
void Quill_DefineGraphicsTypes();

/// Sets the Windows cursor and the hardware cursor as the scripts want them.
void Frame_UpdateCursors();

/// Finishes the frame that has been drawn, shows it, and begins the next.
void Frame_Present();

}  // namespace tesmar
