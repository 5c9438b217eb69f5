// Keys and buttons as scripts see them: their names, their state variables, and the presses that await their event
// functions. The input layer writes `Input_State()` each frame; the scheduler consumes the presses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/var.h"

namespace tesmar {

inline constexpr int kKeyCount = 128;
inline constexpr int kJoystickCount = 2;
inline constexpr int kJoystickButtons = 12;

/// Input codes: scan codes, then the buttons of both joysticks, then those of the mouse.
inline constexpr int kLastScanCode = 126;
inline constexpr int kFirstJoystickCode = 256;
inline constexpr int kMouseLeftCode = 280;
inline constexpr int kMouseRightCode = 281;
inline constexpr int kMouseMiddleCode = 282;

/// One value for each key and button.
template <typename T>
struct PerInput {
    std::array<T, kKeyCount> keys{};  ///< by scan code
    std::array<T, kJoystickCount * kJoystickButtons> joystick_buttons{};
    T mouse_left{};
    T mouse_right{};
    T mouse_middle{};

    /// The value of an input code; null for a code that names nothing.
    T* ByCode(int code) {
        if (code >= 0 && code <= kLastScanCode) return &keys[code];
        if (code >= kFirstJoystickCode && code < kMouseLeftCode) return &joystick_buttons[code - kFirstJoystickCode];
        if (code == kMouseLeftCode) return &mouse_left;
        if (code == kMouseRightCode) return &mouse_right;
        return code == kMouseMiddleCode ? &mouse_middle : nullptr;
    }
};

/// InputState::mouse_presses
enum : uint32_t {
    kMousePressLeft = 0x1,
    kMousePressRight = 0x2,
};

struct InputState {
    PerInput<var> held;      ///< the variables key_a, joy_1, mouse_left ...: 1.0 while down
    PerInput<bool> pressed;  ///< went down since the last frame
    /// Mouse buttons that went down since the 2D layers last looked, which sees a click even if the button is up again.
    uint32_t mouse_presses = 0;
};

/// The state of all keys and buttons.
InputState& Input_State();

/// Releases every key and button.
void Input_ClearKeyStates();

/// The scan code of a key name, or -1.
int Key_FromName(std::string_view name);

/// The first name of a scan code, or null.
const char* Key_NameOf(int scan_code);

/// A key or button with the names of its state variable and its event slot.
struct NamedInput {
    std::string state_name;
    std::string event_name;
    int code;
};

/// All named inputs in the order of the engine variable block: keys, mouse buttons, joystick buttons.
const std::vector<NamedInput>& Input_Names();

/// The state variable of that name, or one of the renderer's matrices; null otherwise.
var* Input_StateByName(std::string_view name);

/// Fills the 115 words of the engine variable block that point to the state variables.
void Key_StatePointers(std::span<var*> table);

}  // namespace tesmar
