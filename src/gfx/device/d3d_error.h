// Turns failed Direct3D results (HRESULT, which is a long) into log lines and engine errors.
#pragma once

#include <string>

namespace tesmar {

/// The symbolic name of a result, or "driver failure" and its number.
std::string D3D_ErrorText(long result);

/// True for the result 0. Any other is logged and raised as the aborting error 2000, which names `location`.
bool D3D_Check(long result, const char* location);

/// Checks the result of a draw call. The first four failures of a run are logged, and the last two of them also raise
/// the warning 1246.
void D3D_CheckDraw(long result);

/// Starts the count of draw failures anew.
void D3D_ResetDrawErrors();

}  // namespace tesmar
