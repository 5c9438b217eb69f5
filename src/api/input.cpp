// Script functions for demos and for input that the engine makes itself.
#include "generated/api/input.h"

#include "core/objects/strings.h"
#include "media/demo/demo.h"
#include "media/input/wii.h"
#include "media/keysim/send_keys.h"

namespace tesmar::api {

var sys_record(const void* file, var flags) {
    const char* name = Str_Arg(file);
    return Var_FromBool(name && Demo_StartRecord(name, static_cast<uint32_t>(Var_ToInt(flags))));
}

var sys_replay(const void* file) {
    const char* name = Str_Arg(file);
    return Var_FromBool(name && Demo_StartReplay(name));
}

void sys_message(const void* keys) {
    if (const char* text = Str_Arg(keys)) SendKeys_Message(text);
}

var wiimote_handle(var index) { return Wii_Handle(Var_ToInt(index)); }

}  // namespace tesmar::api
