// The names and state of keys and buttons: see input_state.h.
#include "script/events/input_state.h"

#include <algorithm>

#include "base/text.h"
#include "core/objects/engine_block.h"

namespace tesmar {
namespace {

// Holds the state of all keys and buttons and ties their names to input codes. One list, built on
// first use in the order of the engine variable block, serves both name lookup and the pointer
// table. PerInput::ByCode then turns a code into the address of a value in the static state, which
// stays the same for the whole run.
struct KeyName {
    const char* name;
    int scan_code;
};

// The 88 key names of interface/keys.txt, some keys with several. The order is that of the engine variable block,
// which plugins rely on.
constexpr KeyName kKeyNames[] = {
#define TESMAR_KEY(name, scan_code) {name, scan_code},
#include "generated/key_names.inc"
};
static_assert(std::size(kKeyNames) == 88);
// ByCode returns null for codes just above this limit, so a larger scan code would leave a null
// pointer in the engine variable block.
static_assert(std::ranges::all_of(kKeyNames, [](const KeyName& key) { return key.scan_code <= kLastScanCode; }));

InputState state;

// Yields 88 keys, 3 mouse buttons and 24 joystick buttons, 115 in all. Key_StatePointers and
// Event_SlotPointers both rely on this order.
std::vector<NamedInput> ListInputs() {
    std::vector<NamedInput> inputs;
    for (const KeyName& key : kKeyNames) {
        inputs.push_back({Str_Format("key_%s", key.name), Str_Format("on_%s", key.name), key.scan_code});
    }
    inputs.push_back({"mouse_left", "on_mouse_left", kMouseLeftCode});
    inputs.push_back({"mouse_right", "on_mouse_right", kMouseRightCode});
    inputs.push_back({"mouse_middle", "on_mouse_middle", kMouseMiddleCode});
    for (int button = 1; button <= kJoystickButtons; ++button) {
        // Buttons count from 1 in names and from 0 in codes: joy_1 is 256 and joy_12 is 267. The
        // second joystick continues with joy2_1 at 268 and ends at 279, just below the mouse
        // codes.
        inputs.push_back(
            {Str_Format("joy_%d", button), Str_Format("on_joy%d", button), kFirstJoystickCode + button - 1});
    }
    for (int button = 1; button <= kJoystickButtons; ++button) {
        inputs.push_back({Str_Format("joy2_%d", button), Str_Format("on_joy2_%d", button),
                          kFirstJoystickCode + kJoystickButtons + button - 1});
    }
    return inputs;
}

var* MatrixByName(std::string_view name) {
    const std::pair<const char*, void*> matrices[] = {{"matView", engine.matView},
                                                      {"matViewInv", engine.matViewInv},
                                                      {"matProj", engine.matProj},
                                                      {"matWorld", engine.matWorld}};
    for (const auto& [matrix_name, matrix] : matrices) {
        if (Str_EqualNoCase(name, matrix_name)) return static_cast<var*>(matrix);
    }
    return nullptr;
}

}  // namespace

InputState& Input_State() { return state; }

// Assigns in place, so pointers handed out earlier remain valid and now read 0. The presses not
// yet consumed are dropped too.
void Input_ClearKeyStates() { state = {}; }

int Key_FromName(std::string_view name) {
    const auto* key = std::ranges::find_if(kKeyNames, [&](const KeyName& k) { return Str_EqualNoCase(k.name, name); });
    return key == std::end(kKeyNames) ? -1 : key->scan_code;
}

const char* Key_NameOf(int scan_code) {
    // Where a key has several names the first in the table wins, so going from name to code and
    // back may give another name.
    const auto* key = std::ranges::find(kKeyNames, scan_code, &KeyName::scan_code);
    return key == std::end(kKeyNames) ? nullptr : key->name;
}

const std::vector<NamedInput>& Input_Names() {
    // Never changed once built, so pointers to its strings, such as those
    // Quill_RegisterInputVariables passes on, stay valid.
    static const std::vector<NamedInput> inputs = ListInputs();
    return inputs;
}

var* Input_StateByName(std::string_view name) {
    for (const NamedInput& input : Input_Names()) {
        if (Str_EqualNoCase(input.state_name, name)) return state.held.ByCode(input.code);
    }
    return MatrixByName(name);
}

void Key_StatePointers(std::span<var*> table) {
    std::ranges::transform(Input_Names(), table.begin(),
                           [](const NamedInput& in) { return state.held.ByCode(in.code); });
}

}  // namespace tesmar
