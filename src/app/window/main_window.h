// The main window. Start-up runs inside its window procedure, as the answer to a message, so that the start window is
// alive while scripts compile.
#pragma once

#include <cstdint>

namespace tesmar {

/// Creates the window, still without a page, and enters it in the engine variable block. False if that fails.
bool Win_CreateMain();

/// Opens the start page, runs start-up, and dispatches messages until the engine runs or has given up.
void Win_RunStartUp();

/// Counts one more loaded object, for the progress bar and the line that ends start-up.
void Win_CountObject();

/// Hands a message to the window's procedure, as Windows would.
void Win_Dispatch(uint32_t message, uint32_t wparam, uint32_t lparam);

/// Destroys the window if it still exists, and forgets its class.
void Win_DestroyMain();

}  // namespace tesmar
