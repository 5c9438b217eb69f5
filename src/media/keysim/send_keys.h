// sys_message: types a text into the window that has the keyboard focus, as the user would, in one SendInput call.
#pragma once

#include <string_view>

namespace tesmar {

/// Sends the events of the text; when the engine's own window is in front, their messages are dispatched before
/// this returns.
void SendKeys_Message(std::string_view text);

/// The Windows version as scripts see it in sys_winversion: 6 above XP's line, 5 XP, 4 Server 2003, 3 2000, 2 Me,
/// 1 98, else 0.
int OS_GetType();

/// Forgets what earlier texts left; for a new run of the engine.
void SendKeys_Reset();

}  // namespace tesmar
