// What a script has asked the frame step to do once the tasks have run: save, load, change the level or exit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/var.h"

namespace tesmar {

inline constexpr uint32_t kRequestSave = 0x1;
inline constexpr uint32_t kRequestLoad = 0x2;
inline constexpr uint32_t kRequestLevel = 0x8;
inline constexpr uint32_t kRequestSaveInfo = 0x10;
inline constexpr uint32_t kRequestLoadInfo = 0x20;
inline constexpr uint32_t kRequestExit = 0x40;

struct ScriptRequests {
    uint32_t pending = 0;  ///< kRequest...
    std::string file_name;
    var number = 0;                        ///< the slot of a saved game
    std::optional<std::string> exit_text;  ///< shown at shutdown
};

/// The pending requests.
ScriptRequests& Script_Requests();

/// Asks for the engine's exit at the end of the frame and switches stepping off; `text` may be null.
void Script_RequestExit(const char* text);

/// Drops all requests.
void Save_ResetRequests();

}  // namespace tesmar
