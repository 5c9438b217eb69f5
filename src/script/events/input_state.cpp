// The names and state of keys and buttons: see input_state.h.
#include "script/events/input_state.h"

#include <algorithm>

#include "base/text.h"
#include "core/objects/engine_block.h"

namespace tesmar {
namespace {

struct KeyName {
    const char* name;
    int scan_code;
};

// The 88 key names, some keys with several. The order is that of the engine variable block, which plugins rely on.
// clang-format off
constexpr KeyName kKeyNames[] = {
    {"bksp", 14}, {"enter", 28}, {"esc", 1}, {"alt", 56}, {"ctrl", 29}, {"shiftl", 42}, {"shiftr", 54}, {"space", 57},
    {"tab", 15},
    {"f1", 59}, {"f2", 60}, {"f3", 61}, {"f4", 62}, {"f5", 63}, {"f6", 64}, {"f7", 65}, {"f8", 66}, {"f9", 67},
    {"f10", 68}, {"f11", 87}, {"f12", 88},
    {"a", 30}, {"b", 48}, {"c", 46}, {"d", 32}, {"e", 18}, {"f", 33}, {"g", 34}, {"h", 35}, {"i", 23}, {"j", 36},
    {"k", 37}, {"l", 38}, {"m", 50}, {"n", 49}, {"o", 24}, {"p", 25}, {"q", 16}, {"r", 19}, {"s", 31}, {"t", 20},
    {"u", 22}, {"v", 47}, {"w", 17}, {"x", 45}, {"y", 21}, {"z", 44},
    {"cuu", 72}, {"cud", 80}, {"cur", 77}, {"cul", 75}, {"pgup", 73}, {"pgdn", 81}, {"home", 71}, {"end", 79},
    {"ins", 82}, {"del", 83},
    {"car", 52}, {"cal", 51}, {"slash", 53}, {"equals", 13}, {"period", 52}, {"comma", 51}, {"brackl", 26},
    {"brackr", 27}, {"semic", 39}, {"bksl", 43}, {"apos", 40}, {"minusc", 12}, {"grave", 41}, {"caps", 58},
    {"scrlk", 70}, {"plus", 27}, {"sz", 12}, {"ae", 40}, {"ue", 26}, {"oe", 39},
    {"1", 2}, {"2", 3}, {"3", 4}, {"4", 5}, {"5", 6}, {"6", 7}, {"7", 8}, {"8", 9}, {"9", 10}, {"0", 11},
    {"pause", 69},
};
// clang-format on
static_assert(std::size(kKeyNames) == 88);

InputState state;

std::vector<NamedInput> ListInputs() {
    std::vector<NamedInput> inputs;
    for (const KeyName& key : kKeyNames) {
        inputs.push_back({Str_Format("key_%s", key.name), Str_Format("on_%s", key.name), key.scan_code});
    }
    inputs.push_back({"mouse_left", "on_mouse_left", kMouseLeftCode});
    inputs.push_back({"mouse_right", "on_mouse_right", kMouseRightCode});
    inputs.push_back({"mouse_middle", "on_mouse_middle", kMouseMiddleCode});
    for (int button = 1; button <= kJoystickButtons; ++button) {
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

void Input_ClearKeyStates() { state = {}; }

int Key_FromName(std::string_view name) {
    const auto* key = std::ranges::find_if(kKeyNames, [&](const KeyName& k) { return Str_EqualNoCase(k.name, name); });
    return key == std::end(kKeyNames) ? -1 : key->scan_code;
}

const char* Key_NameOf(int scan_code) {
    const auto* key = std::ranges::find(kKeyNames, scan_code, &KeyName::scan_code);
    return key == std::end(kKeyNames) ? nullptr : key->name;
}

const std::vector<NamedInput>& Input_Names() {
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
