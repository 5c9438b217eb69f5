/* A plugin of the present interface. */
#include "tesmar.h"

static ENGINE_VARS* ev;

TESMAR_PLUGIN int Z6_DLLAPI(ENGINE_VARS* vars) {
    ev = vars;
    return TESMAR_PLUGIN_VERSION;
}

TESMAR_PLUGIN var times_fps_min(var factor) { return VAR_MUL(factor, *ev->fps_min); }

/* stdcall, as some authors write their exports. */
TESMAR_PLUGIN var __stdcall log_height(const VECTOR* position) {
    diag_var("\nheight %.0f", position->z);
    return position->z;
}
