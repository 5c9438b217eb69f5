/* A plugin written for a later engine. */
#include "tesmar.h"

TESMAR_PLUGIN int Z6_DLLAPI(ENGINE_VARS* vars) { return vars ? TESMAR_PLUGIN_VERSION + 1 : 0; }
