// Script functions for demos and for input that the engine makes itself.
#include "generated/api/input.h"

#include "core/objects/strings.h"
#include "media/demo/demo.h"
#include "media/input/wii.h"
#include "media/keysim/send_keys.h"

namespace tesmar::api {

// Without a file name either starter only ends the demo that runs.
var sys_record(const void* file, var flags) {
    const char* name = Str_ArgOrNull(file);
    return Var_FromBool(Demo_StartRecord(name ? name : "", static_cast<uint32_t>(Var_ToInt(flags))));
}

var sys_replay(const void* file) {
    const char* name = Str_ArgOrNull(file);
    return Var_FromBool(Demo_StartReplay(name ? name : ""));
}

void sys_message(const void* keys) {
    if (const char* text = Str_Arg(keys)) SendKeys_Message(text);
}

/// Scripts count the devices from 1.
var wiimote_handle(var number) { return Wii_Handle(Var_ToInt(number) - 1); }

}  // namespace tesmar::api
