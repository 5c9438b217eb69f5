/* Answers the engine's own debugger as a user at the keyboard would: once a script is paused, one key goes to the
 * main window. The waiting is done by a thread of its own, since the engine thread is the one that is paused. */
#include <windows.h>

#include "tesmar.h"

static ENGINE_VARS* ev;
static UINT scan_code;

TESMAR_PLUGIN int Z6_DLLAPI(ENGINE_VARS* vars) {
    ev = vars;
    return TESMAR_PLUGIN_VERSION;
}

static DWORD WINAPI PressOncePaused(void* unused) {
    (void)unused;
    /* A minute at most, as long as the test may run. */
    for (int waited = 0; waited < 60000 && *(volatile var*)ev->debug_mode <= 0; ++waited) Sleep(1);
    const UINT virtual_key = MapVirtualKeyA(scan_code, MAPVK_VSC_TO_VK);
    const LPARAM key_data = (LPARAM)(scan_code << 16 | 1);
    PostMessageA((HWND)ev->hWnd, WM_KEYDOWN, virtual_key, key_data);
    PostMessageA((HWND)ev->hWnd, WM_KEYUP, virtual_key, key_data | (LPARAM)0xC0000000u);
    return 0;
}

/* Presses the key of this scan code as soon as a script is paused. */
TESMAR_PLUGIN var press_once_paused(var code) {
    scan_code = (UINT)(code >> 10);
    HANDLE thread = CreateThread(NULL, 0, PressOncePaused, NULL, 0, NULL);
    if (!thread) return 0;
    CloseHandle(thread);
    return VAR_FROM(1);
}
