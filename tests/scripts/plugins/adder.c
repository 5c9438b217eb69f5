/* Functions for WDL's dllfunction, in both calling conventions. */
#include "tesmar.h"

__declspec(dllexport) int Z6_DLLAPI(ENGINE_VARS* vars) { return vars ? 630 : 0; }

__declspec(dllexport) var add4(var a, var b, var c, var d) { return a + b + c + d; }

__declspec(dllexport) var __stdcall subtract(var a, var b) { return a - b; }

__declspec(dllexport) var first_of(const var* values) { return values[0]; }
