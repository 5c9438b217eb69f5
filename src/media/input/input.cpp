// The keys come from the window's messages (core/keys.h), copied once a frame so that the whole frame sees one state;
// while text input is active the copy stops, and game keys do not react to typing. Each update takes one of the presses
// that the messages counted for a key or a mouse button: a press that began and ended between two updates reads down
// for one update, and a burst of presses gives one press in each of the updates that follow.
#include "media/input/input.h"

#include <windows.h>

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/keys.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "formats/demo/demo_tape.h"
#include "media/demo/demo.h"
#include "media/input/axes.h"
#include "media/input/joystick.h"
#include "media/input/navigation.h"
#include "media/input/wii.h"
#include "script/events/input_state.h"

namespace tesmar {
namespace {

enum ScanCode : int {
    kEsc = 1,
    kCtrl = 29,
    kShiftLeft = 42,
    kShiftRight = 54,
    kAlt = 56,
    kHome = 71,
    kUp = 72,
    kPageUp = 73,
    kLeft = 75,
    kRight = 77,
    kEnd = 79,
    kDown = 80,
    kPageDown = 81,
    kDelete = 83,
};

constexpr var kReplaying = Var_FromInt(2);
constexpr int kMovementRing = 32;
constexpr int kLostTries = 200;
constexpr var kSidewaysStep = 204;  // about 0.2 a frame
constexpr var kForwardStep = 256;

constexpr uint32_t kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

struct Movement {
    int64_t mickeys = 0;
    var time_step = 0;
};

struct Input {
    uint32_t enabled = 0;
    bool mouse_present = false;
    std::array<uint8_t, kScanCodeCount> frame_held{};
    int last_taken = 0;  ///< the scan code that key_lastpressed gets from this update's presses, or 0
    var ramp_x = 0, ramp_y = 0, ramp_z = 0;
    bool shift_latch = false;

    IDirectInput8A* direct_input = nullptr;
    IDirectInputDevice8A* mouse = nullptr;
    MouseReading reading{};
    uint32_t buttons = 0, previous_buttons = 0, replayed_buttons = 0;
    /// The buttons whose press the device reported before a message counted it, so that the message still to come is
    /// that same press. Kept while the button is held and for one update after, by which time the message is in.
    uint32_t unmatched_buttons = 0;
    ButtonPress press_place{}, cursor_at_press{};  ///< for PlaceAtPress
    int press_updates = 0;                         ///< how many more updates see the pointer at press_place
    float previous_x_term = 0, previous_y_term = 0;
    std::array<Movement, kMovementRing> ring{};
    int ring_index = 0;
} input;

bool Held(int code) { return input.frame_held[code] != 0; }

/// The key variable of a scan code, which covers the frame's presses too.
bool KeyVariable(int code) { return Input_State().held.keys[code] != 0; }

bool WindowFocused() { return engine.hWnd && GetForegroundWindow() == engine.hWnd; }

bool FullScreen() { return ev::video_screen == kVarOne; }

/// Takes one press of every key that has any: the earliest of its presses. The last pressed of the keys is the one
/// whose taken press came latest, so that a burst gives each update the key of its own presses, and the last update
/// of the burst the key pressed last.
void TakeKeyPresses(KeyTables& tables) {
    std::array<bool, kScanCodeCount> taking{};
    for (int code = 0; code < kScanCodeCount; ++code) {
        taking[code] = tables.pressed[code] > 0;
        Input_State().pressed.keys[code] = taking[code];
        if (taking[code]) --tables.pressed[code];
    }
    input.last_taken = 0;
    size_t kept = 0;
    for (const uint8_t code : tables.press_order) {
        if (std::exchange(taking[code], false)) {
            input.last_taken = code;
        } else if (tables.pressed[code] > 0) {
            tables.press_order[kept++] = code;
        }
    }
    tables.press_order.resize(kept);
}

void CopyMessageKeys() {
    KeyTables& tables = Key_Tables();
    if (ev::inkey_active == 0) {
        input.frame_held = tables.held;
        TakeKeyPresses(tables);
    } else {
        // Typing presses no game keys, but key_lastpressed still follows it.
        input.last_taken = tables.press_order.empty() ? 0 : tables.press_order.back();
        tables.pressed = {};
        tables.press_order.clear();
    }
}

void ReadWindow() {
    ev::window_focus = WindowFocused() ? kVarOne : 0;
    WINDOWINFO info{.cbSize = sizeof info};
    if (FullScreen() || !engine.hWnd || !GetWindowInfo(engine.hWnd, &info)) {
        ev::window_pos.x = ev::window_pos.y = 0;
    } else {
        ev::window_pos.x = Var_FromInt(info.rcWindow.left);
        ev::window_pos.y = Var_FromInt(info.rcWindow.top);
    }
}

void ReadKeys() {
    if (input.last_taken != 0) ev::key_lastpressed = Var_FromInt(input.last_taken);
    InputState& state = Input_State();
    for (int code = 1; code < kScanCodeCount; ++code) {
        const bool down = input.frame_held[code] || state.pressed.keys[code];
        state.held.keys[code] = down ? kVarOne : 0;
        if (down) ev::key_any = kVarOne;
    }
}

// The mouse

void ReadMouseDevice() {
    MouseReading& reading = input.reading;
    POINT cursor{};
    GetCursorPos(&cursor);
    if (!FullScreen() && engine.hWnd) ScreenToClient(engine.hWnd, &cursor);
    reading.x = cursor.x;
    reading.y = cursor.y;
    reading.dx = reading.dy = reading.dz = 0;
    input.buttons = 0;
    if (!input.mouse) return;
    DIMOUSESTATE2 state{};
    if (FAILED(input.mouse->GetDeviceState(sizeof state, &state))) {
        for (int tries = 0; input.mouse->Acquire() == DIERR_INPUTLOST && tries < kLostTries; ++tries) {
        }
        return;
    }
    reading.dx = state.lX;
    reading.dy = state.lY;
    reading.dz = state.lZ;
    input.buttons = (state.rgbButtons[0] ? kLeftButton : 0) | (state.rgbButtons[1] ? kRightButton : 0) |
                    (state.rgbButtons[2] ? kMiddleButton : 0);
}

bool CursorInside(const MouseReading& reading) {
    RECT client{};
    if (!engine.hWnd || !GetClientRect(engine.hWnd, &client)) return false;
    return reading.x >= 0 && reading.x < client.right && reading.y >= 0 && reading.y < client.bottom;
}

/// One press of each mouse button that its messages counted. A message of a press that the device has reported
/// already is that press seen late, not a new one. `where` gets the place of the first press taken.
uint32_t TakeButtonPresses(std::optional<ButtonPress>& where) {
    constexpr uint32_t kBits[kMouseButtonCount] = {kLeftButton, kRightButton, kMiddleButton};
    uint32_t taken = 0;
    for (int button = 0; button < kMouseButtonCount; ++button) {
        std::vector<ButtonPress>& presses = Key_Tables().button_presses[button];
        if (presses.empty()) continue;
        const ButtonPress press = presses.front();
        presses.erase(presses.begin());
        if (input.unmatched_buttons & kBits[button]) {
            input.unmatched_buttons &= ~kBits[button];
            continue;
        }
        taken |= kBits[button];
        if (!where) where = press;
    }
    return taken;
}

/// A press that a message brought is seen where it was made: the system's cursor may not have followed a simulated
/// move yet. The update that takes the press and the next one, which sees the release, have the pointer there, unless
/// the cursor reports a new place; after that the pointer is the cursor's again, wherever the system keeps it.
void PlaceAtPress(const std::optional<ButtonPress>& where) {
    constexpr int kPressUpdates = 2;
    MouseReading& reading = input.reading;
    if (where) {
        input.press_place = *where;
        input.cursor_at_press = {reading.x, reading.y};
        input.press_updates = kPressUpdates;
    } else if (reading.x != input.cursor_at_press.x || reading.y != input.cursor_at_press.y) {
        input.press_updates = 0;
    }
    if (input.press_updates == 0) return;
    --input.press_updates;
    reading.x = input.press_place.x;
    reading.y = input.press_place.y;
}

/// Notes the presses that the device reports before their messages, and forgets those whose message never came.
void MatchDevicePresses(bool focused, uint32_t taken) {
    if (!focused) {
        input.unmatched_buttons = 0;
        return;
    }
    const uint32_t device_presses = input.buttons & ~input.previous_buttons;
    input.unmatched_buttons &= input.buttons | input.previous_buttons;
    input.unmatched_buttons |= device_presses & ~taken;
}

void WriteButtons(bool focused, uint32_t taken) {
    InputState& state = Input_State();
    MatchDevicePresses(focused, taken);
    const uint32_t buttons = focused ? input.buttons | taken : 0;
    state.held.mouse_left = buttons & kLeftButton ? kVarOne : 0;
    state.held.mouse_right = buttons & kRightButton ? kVarOne : 0;
    state.held.mouse_middle = buttons & kMiddleButton ? kVarOne : 0;
    if (buttons) ev::key_any = kVarOne;
    const uint32_t newly = focused ? (input.buttons & ~input.previous_buttons) | taken : 0;
    const std::pair<uint32_t, int> codes[] = {
        {kLeftButton, kMouseLeftCode}, {kRightButton, kMouseRightCode}, {kMiddleButton, kMouseMiddleCode}};
    if (newly & kLeftButton) state.mouse_presses |= kMousePressLeft;
    if (newly & kRightButton) state.mouse_presses |= kMousePressRight;
    for (const auto& [bit, code] : codes) {
        if (!(newly & bit)) continue;
        *state.pressed.ByCode(code) = true;
        ev::key_lastpressed = Var_FromInt(code);
    }
    input.previous_buttons = buttons;
}

/// Whether the mouse moved more than mouse_calm over the last mouse_time ticks; the ring is walked once at most.
bool MouseMoving() {
    const MouseReading& reading = input.reading;
    input.ring[input.ring_index] = {Demo_MouseMovement(reading.dx, reading.dy), ev::time_step};
    input.ring_index = (input.ring_index + 1) % kMovementRing;
    if (ev::mouse_time <= 0) return false;
    int64_t moved = 0;
    var time = 0;
    for (int back = 1; back <= kMovementRing && time < ev::mouse_time; ++back) {
        const Movement& entry = input.ring[(input.ring_index - back + kMovementRing) % kMovementRing];
        moved += entry.mickeys;
        time = Var_Add(time, entry.time_step);
    }
    return Var_FromInt(static_cast<int32_t>(std::min<int64_t>(moved, INT32_MAX >> 10))) > ev::mouse_calm;
}

void Mouse_Read() {
    if (!input.mouse_present) return;
    // A replay has the buttons that the recorded window heard, whether or not the replaying one has the focus, and
    // the pointer where the recording saw it.
    const bool replaying = ev::record_mode == kReplaying;
    const bool focused = replaying || WindowFocused();
    std::optional<ButtonPress> where;
    if (replaying)
        input.buttons = input.replayed_buttons;
    else
        ReadMouseDevice();
    const uint32_t taken = TakeButtonPresses(where);
    if (!replaying) PlaceAtPress(focused ? where : std::nullopt);
    const MouseReading& reading = input.reading;
    ev::mickey = {Var_FromInt(reading.dx), Var_FromInt(reading.dy), Var_FromInt(reading.dz)};
    ev::mouse_valid = CursorInside(reading) ? kVarOne : 0;
    ev::mouse_cursor.x = Var_FromInt(reading.x);
    ev::mouse_cursor.y = Var_FromInt(reading.y);
    if (ev::mouse_mode >= Var_FromInt(3)) {
        ev::mouse_pos.x = ev::mouse_cursor.x;
        ev::mouse_pos.y = ev::mouse_cursor.y;
    }
    WriteButtons(focused, taken);
    ev::mouse_moving = MouseMoving() ? kVarOne : 0;
}

/// The force is the movement of this frame and the last, each scaled by its own frame's time.
void WriteMouseForce() {
    constexpr var kShortestFrame = 50;
    const bool moves_view = (Var_ToInt(ev::mouse_mode) & 2) == 0 && WindowFocused();
    if (!moves_view) {
        ev::mouse_force.x = ev::mouse_force.y = 0;
        return;
    }
    const float frame = static_cast<float>(std::max(ev::time_frame, kShortestFrame));
    const float k = static_cast<float>(ev::mouse_sense) * 10 / frame;
    const float x_term = static_cast<float>(input.reading.dx) * k;
    const float y_term = static_cast<float>(input.reading.dy) * -k;
    const var limit = std::abs(2 * ev::mouse_sense);
    ev::mouse_force.x = std::clamp(Int_Truncate(x_term + input.previous_x_term), -limit, limit);
    ev::mouse_force.y = std::clamp(Int_Truncate(y_term + input.previous_y_term), -limit, limit);
    input.previous_x_term = x_term;
    input.previous_y_term = y_term;
}

void Input_ReadDevices() {
    ev::key_any = 0;
    ReadWindow();
    ReadKeys();
    if (input.enabled & kInputMouse) {
        Mouse_Read();
        WriteMouseForce();
    }
    if (input.enabled & kInputAnyJoystick) {
        ev::num_joysticks = Var_FromInt(Joy_UpdateButtons());
        Joy_UpdateAxes();
    }
}

void WriteKeyForce() {
    const var sense = ev::key_sense;
    input.ramp_x = Key_Ramp(kSidewaysStep, KeyVariable(kLeft), input.ramp_x, KeyVariable(kRight), sense);
    input.ramp_y = Key_Ramp(kForwardStep, KeyVariable(kUp), input.ramp_y, KeyVariable(kDown), sense);
    input.ramp_z = Key_Ramp(kSidewaysStep, KeyVariable(kPageDown), input.ramp_z, KeyVariable(kPageUp), sense);
    const var factor = ev::key_shift ? ev::shift_sense : kVarOne;
    ev::key_force = {Var_Mul(-input.ramp_x, factor), Var_Mul(input.ramp_y, factor), Var_Mul(input.ramp_z, factor)};
}

/// Shift read while no cursor key is held is latched, so that pressing a cursor key does not lose it.
void WriteKeyShift() {
    const bool cursor = KeyVariable(kUp) || KeyVariable(kDown) || KeyVariable(kLeft) || KeyVariable(kRight);
    const bool shift = KeyVariable(kShiftLeft) || KeyVariable(kShiftRight);
    if (!cursor) {
        input.shift_latch = shift;
        ev::key_shift = shift ? kVarOne : 0;
    } else if (shift) {
        input.shift_latch = false;
        ev::key_shift = kVarOne;
    } else {
        ev::key_shift = input.shift_latch ? kVarOne : 0;
    }
}

}  // namespace

int Input_Init(uint32_t enabled) {
    if (enabled == 0) return -1;
    input.enabled = enabled;
    input.mouse_present = GetSystemMetrics(SM_MOUSEPRESENT) != 0;
    if (!input.mouse_present) input.enabled &= ~kInputMouse;
    if (!Nav3D_HasSensor()) input.enabled &= ~kInputNav3D;
    if ((input.enabled & kInputAnyJoystick) && Joy_Open() == 0) input.enabled &= ~kInputJoystickButtons;
    return 0;
}

uint32_t Input_Devices() { return input.enabled; }

int Input_Update() {
    CopyMessageKeys();
    if (Held(kCtrl) && Held(kAlt)) {
        if (Held(kDelete) || Held(kEnd)) return 1;
        if (Held(kEsc)) Demo_Stop();
    }
    Input_ReadDevices();
    if (input.enabled & kInputNav3D) Nav3D_Poll();
    Wii_Status();
    WriteKeyShift();
    WriteKeyForce();
    return 0;
}

int DI_Init(uint32_t enabled) {
    if (!(enabled & kInputMouse)) return 0;
    HRESULT result = DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                        reinterpret_cast<void**>(&input.direct_input), nullptr);
    if (FAILED(result)) {
        Diag_Printf("\nDI create failed");
    } else if (FAILED(result = input.direct_input->CreateDevice(GUID_SysMouse, &input.mouse, nullptr))) {
        Diag_Printf("\nDI device failed");
    } else if (SUCCEEDED(result = input.mouse->SetDataFormat(&c_dfDIMouse2)) &&
               SUCCEEDED(result =
                             input.mouse->SetCooperativeLevel(engine.hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
        engine.pdi = input.direct_input;
        engine.pdimouse = input.mouse;
        Diag_Printf("\n%s opened", "DI interface");
        return 0;
    }
    DI_Close();
    Err_Raise(kErrOpenMouse);
    return result;
}

void DI_Close() {
    if (input.mouse) {
        input.mouse->Unacquire();
        input.mouse->Release();
    }
    if (input.direct_input) input.direct_input->Release();
    input.mouse = nullptr;
    input.direct_input = nullptr;
    engine.pdi = engine.pdimouse = nullptr;
}

void Key_ClearTables() {
    KeyTables& tables = Key_Tables();
    tables.held = {};
    tables.pressed = {};
    tables.press_order.clear();
    for (std::vector<ButtonPress>& presses : tables.button_presses) presses.clear();
    input.frame_held = {};
    Input_State().pressed.keys = {};
}

void Input_ClearFrameKeys() {
    input.frame_held = {};
    Input_State().pressed.keys = {};
}

MouseReading& Input_MouseReading() { return input.reading; }

void* Input_JoystickReadings() { return Joy_Readings(); }

void Input_SetReplayedButtons(uint32_t bits) { input.replayed_buttons = bits; }

void Input_Reset() {
    DI_Close();
    input = {};
    Joy_Reset();
}

}  // namespace tesmar
