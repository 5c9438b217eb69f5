// Resetting the core for a host that opens the engine again.
#include "core/state.h"

#include "core/diag/log.h"
#include "core/diag/script_errors.h"
#include "core/files/files.h"
#include "core/files/save_buffer.h"
#include "core/memory/nexus.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/names.h"
#include "core/objects/strings.h"
#include "core/objects/variables.h"

namespace tesmar {

// Runs the core modules' own resets first and overwrites the shared globals last.
void Core_Reset() {
    Log_Close();
    SaveBuf_Free();
    Res_Free();
    Str_FreeAll();
    Var_FreeAll();
    EngVar_FreeAll();
    ObjName_Reset();
    Nexus_Free();
    Mem_Reset();
    EngVar_SetDefaults();
    EngineBlock_Reset();
    script_errors = {};
    // Empty braces bring back the member initialisers, not all zeros: `loading` and `video` become
    // true here, and the texts regain the "," delimiter and the title.
    engine_state = {};
    engine_texts = {};
}

}  // namespace tesmar
