// A frame is presented at the start of the next one, so the device draws while the scripts run.
#include "app/graphics.h"

#include "gfx/bitmap/capture.h"
#include "gfx/device/cursor.h"
#include "gfx/device/device.h"
#include "gfx/draw/frame.h"

extern "C" const uint8_t tesmar_builtin_archive[];
extern "C" const uint32_t tesmar_builtin_archive_size;

namespace tesmar {
namespace {

void FinishFrame() {
    Screen_Capture();
    Screenshot_SavePending();
}

}  // namespace

ByteSpan Engine_BuiltInArchive() { return {tesmar_builtin_archive, tesmar_builtin_archive_size}; }

void Frame_UpdateCursors() {
    Cursor_Update();
    Mouse_SetHardwareCursor();
}

void Frame_Present() {
    if (!D3D_HasDevice()) return;
    if (Video_FrameBegun()) FinishFrame();
    D3D_ResetTextureStages();
    D3D_Present();
    Render_BeginFrame();
}

}  // namespace tesmar
