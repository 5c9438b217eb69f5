// Script functions that switch the video mode and change the main window. The colour depth is always the desktop's.
#include "generated/api/video.h"

#include <windows.h>

#include "api/arguments.h"
#include "api/video_checks.h"
#include "core/objects/engine_block.h"
#include "core/objects/strings.h"
#include "gfx/device/device.h"
#include "gfx/device/video.h"

namespace tesmar::api {

var video_switch(var mode, var, var screen) {
    Video_Apply();
    return Video_SetMode(mode, screen, -kVarOne, -kVarOne);
}

var video_set(var width, var height, var, var screen) {
    Video_Apply();
    return Video_SetMode(0, screen, width, height);
}

namespace {

/// The bits of a `video_window` style, and the window styles that they ask for.
constexpr std::pair<uint32_t, LONG> kStyleBits[] = {
    {0x800, WS_BORDER},   {0x1000, WS_THICKFRAME},   {0x4000, WS_CAPTION},
    {0x8000, WS_SYSMENU}, {0x10000, WS_MINIMIZEBOX}, {0x20000, WS_MAXIMIZEBOX},
};
constexpr uint32_t kHiddenStyle = 0x40000;

bool Given(const VECTOR* vector) { return vector && (vector->x != 0 || vector->y != 0); }

}  // namespace

var video_window(const VECTOR* position, const VECTOR* size, var style, const void* title) {
    HWND window = engine.hWnd;
    if (!window || !ValidOrNull(position, size)) return 0;
    if ((Given(position) || Given(size)) && !ValidVideo()) return 0;
    const auto bits = static_cast<uint32_t>(Var_ToInt(style));
    UINT flags = SWP_SHOWWINDOW;
    if (bits != 0) {
        LONG window_style = WS_VISIBLE;
        for (const auto& [bit, window_bit] : kStyleBits) {
            if (bits & bit) window_style |= window_bit;
        }
        SetWindowLongA(window, GWL_STYLE, window_style);
        flags = SWP_FRAMECHANGED | (bits & kHiddenStyle ? SWP_HIDEWINDOW : SWP_SHOWWINDOW);
    }
    if (!Given(position)) flags |= SWP_NOMOVE;
    if (!Given(size)) flags |= SWP_NOSIZE;
    if (const char* text = Str_ArgOrNull(title)) SetWindowTextA(window, text);
    const int x = Given(position) ? Var_ToInt(position->x) : 0, y = Given(position) ? Var_ToInt(position->y) : 0;
    const int width = Given(size) ? Var_ToInt(size->x) : 0, height = Given(size) ? Var_ToInt(size->y) : 0;
    SetWindowPos(window, HWND_TOP, x, y, width, height, flags);
    Win_Record(flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW), bits != 0);
    if (engine.hWndParent) SetParent(window, engine.hWndParent);
    return kVarOne;
}

}  // namespace tesmar::api
