// The script functions for keys and buttons by code.
#include "generated/api/keys.h"

#include "api/arguments.h"
#include "core/objects/strings.h"
#include "script/events/event_slots.h"

namespace tesmar::api {

var key_pressed(var code) {
    const var* state = Input_State().held.ByCode(Var_ToInt(code));
    return state ? *state : 0;
}

var key_set(var code, void* event) {
    void** slot = Events().input.ByCode(Var_ToInt(code));
    if (!slot) return 0;
    *slot = event;
    return kDone;
}

var key_for_str(const void* name) {
    const char* text = Str_Arg(name);
    return text ? Var_FromInt(Key_FromName(text)) : 0;
}

STRING* str_for_key(STRING* target, var code) {
    if (!target) target = Str_Message();
    const char* name = Key_NameOf(Var_ToInt(code));
    if (!ValidObject(target, ObjectKind::kString) || !name) return nullptr;
    String_SetText(target, name);
    Str_MarkChanged(target);
    return target;
}

}  // namespace tesmar::api
