// Script functions that load levels, and save and load games.
#include "generated/api/levels.h"

#include "api/arguments.h"
#include "base/text.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "gfx/device/video.h"
#include "script/run/requests.h"
#include "script/tasks/scheduler.h"
#include "world/level/level.h"
#include "world/save/saved_game.h"
#include "world/save/variable_sections.h"

namespace tesmar::api {

var level_load(const void* file) {
    if ((Script_Requests().pending & kRequestExit) || !Level_MayChange()) return 0;
    Video_Apply();
    const bool loaded = Level_Load(Str_View(Str_ArgOrNull(file)));
    engine.me = engine.you = nullptr;
    Sched_ForgetCallers();
    return Var_FromBool(loaded);
}

long level_mark() { return Level_Mark(); }

var level_free() {
    Level_FreeToMark();
    return kDone;
}

var game_save(const void* name, var number, var sections) {
    const char* text = Str_Arg(name);
    return Var_FromBool(text && Game_Save(text, Var_ToInt(number), Var_ToInt(sections)));
}

var game_load(const void* name, var number) {
    const char* text = Str_Arg(name);
    return Var_FromBool(text && Game_Load(text, Var_ToInt(number)));
}

var add_struct(void* address, long size) {
    if (!ValidPointers(address) || !ValidArguments(size > 0)) return 0;
    if (Save_AddStruct(address, size)) return kDone;
    if (EngVar_WarnLevel(2)) Save_ReportFailure();
    return 0;
}

}  // namespace tesmar::api
