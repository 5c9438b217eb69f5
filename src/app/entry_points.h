// What a host calls. include/tesmar.h describes the first three.
#pragma once

#include <cstdint>

#include "core/objects/engine_block.h"

namespace tesmar {

extern "C" {
EngineVarBlock* engine_open(const char* command_line, int32_t debug_word);
int engine_frame();
int engine_close();

/// For tesmar.exe, after the engine has closed: 1 if the start failed or the game was aborted, else 0.
int tesmar_exit_status();
}

}  // namespace tesmar
