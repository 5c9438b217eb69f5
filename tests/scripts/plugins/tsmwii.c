/* Stands in for the remote controller library: one device, held at a fixed position and rotation. */
#include "tesmar.h"

static int connected[4];

__declspec(dllexport) int Z6_DLLAPI(ENGINE_VARS* vars) { return vars ? 630 : 0; }

__declspec(dllexport) var wiimote_getdevices(var unused) { return unused * 0 + 1024; }

__declspec(dllexport) long wiimote_connect(var index) {
    if (index != 0) return 0;
    connected[0] = 1;
    return 0x51;
}

__declspec(dllexport) void wiimote_disconnect(long handle) { connected[0] = handle == 0x51 ? 0 : connected[0]; }

__declspec(dllexport) void wiimote_status(long handle, long* words) {
    if (handle != 0x51) return;
    words[0] = 100 * 1024;
    words[1] = -50 * 1024;
    words[2] = 7 * 1024;
    words[6] = 10 * 1024;
    words[7] = 20 * 1024;
    words[8] = 30 * 1024;
}
