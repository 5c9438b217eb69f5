// The names of results come from the DirectX error library.
#include "gfx/device/d3d_error.h"

#include <windows.h>

#include <dxerr9.h>

#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_vars.h"

namespace tesmar {
namespace {

constexpr int kLoggedDrawErrors = 4;
constexpr int kSilentDrawErrors = 2;  // of those, the first raise no warning

int draw_errors = 0;

}  // namespace

std::string D3D_ErrorText(long result) {
    const std::string_view name = Str_View(DXGetErrorString9A(result));
    // The library answers "Unknown" for a code it has no name for; the hexadecimal number is then
    // the only clue left in the log.
    return name.empty() || name == "Unknown" ? Str_Format("driver failure %lx", result) : std::string(name);
}

bool D3D_Check(long result, const char* location) {
    // S_FALSE is a success code to COM, yet it counts as a failure here, unlike in
    // `D3D_CheckDraw`.
    if (result == S_OK) return true;
    if (result == S_FALSE) {
        Diag_Printf("\nError at %s", location);
    } else {
        Diag_Printf("\n%s: %lx - %s", location, result, D3D_ErrorText(result).c_str());
    }
    Err_Raise(kErrDirectX, location);
    return false;
}

void D3D_CheckDraw(long result) {
    // The count stops at four, so a fifth failure returns here until `D3D_ResetDrawErrors`.
    // Failures one and two are only logged; three and four also warn if the warn level allows.
    if (SUCCEEDED(result) || draw_errors == kLoggedDrawErrors) return;
    ++draw_errors;
    const std::string text = D3D_ErrorText(result);
    Diag_Printf("\nD3D_DrawPrimitive: %s", text.c_str());
    if (draw_errors > kSilentDrawErrors && EngVar_WarnLevel(1)) Err_Raise(kErrDriverFailure, text);
}

void D3D_ResetDrawErrors() { draw_errors = 0; }

}  // namespace tesmar
