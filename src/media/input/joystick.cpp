// A joystick that stops answering reads as centred with its first four buttons up; while a demo replays, the readings
// are the recorded ones and no device is asked.
#include "media/input/joystick.h"

#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <array>

#include "core/diag/log.h"
#include "core/objects/engine_vars.h"
#include "media/input/axes.h"
#include "script/events/input_state.h"

namespace tesmar {
namespace {

// Turns what winmm reports into the engine's button, axis and force variables. Joy_Open fills a
// device record for each winmm id and ties the present ones to an engine joystick.
// Joy_UpdateButtons polls those records and compares the buttons with the previous frame;
// Joy_UpdateAxes then works from the positions that poll left, so called before it, the axes lag
// by a frame. All state sits in one static struct, and during a replay its raw readings are taken
// as they stand.
constexpr var kReplaying = Var_FromInt(2);
constexpr int kReleasedOnFailure = 4;

// Indexed by winmm id, while EngineJoystick is indexed by engine number; engine_joystick links the
// two and stays -1 until Assign, so only an assigned record may go to Poll.
struct DeviceRecord {
    UINT id = 0;
    bool present = false;
    bool changed = false;
    bool polled = false;
    MMRESULT last_result = JOYERR_NOERROR;
    uint32_t centre_x = 0, centre_y = 0;
    uint32_t half_z = 0, half_r = 0, half_u = 0, half_v = 0;
    int engine_joystick = -1;
};

// Ranges start at 1 and the hat at 0xFFFF, which is JOY_POVCENTERED, so a joystick without a
// device reads as a centred hat and has no zero range.
struct EngineJoystick {
    uint32_t x = 0, y = 0, z = 0, r = 0, u = 0, v = 0, point_of_view = 0xFFFF;
    std::array<bool, kJoystickButtons> buttons{}, previous{};
    uint32_t half_x = 1, half_y = 1, half_z = 1, half_r = 1, half_u = 1, half_v = 1;
    uint32_t button_bits = 0;
};

struct Joysticks {
    std::array<DeviceRecord, kJoystickCount> devices{};
    std::array<JOYINFOEX, kJoystickCount> readings{};
    std::array<EngineJoystick, kJoystickCount> engine{};
    int count = 0;
} joysticks;

// A JOYINFOEX is 52 bytes; the size must match kJoystickReadingBytes, by which recording and
// replay handle the pair.
static_assert(sizeof(joysticks.readings) == 104);

// Halves each end before subtracting: 0 to 65535 gives 32767 - 0 = 32767.
uint32_t HalfRange(UINT minimum, UINT maximum) { return (maximum >> 1) - (minimum >> 1); }
uint32_t AtLeastOne(uint32_t range) { return range == 0 ? 1 : range; }

bool OpenDevice(DeviceRecord& record, UINT id) {
    JOYCAPSA caps{};
    JOYINFOEX position{.dwSize = sizeof position, .dwFlags = JOY_RETURNALL};
    if (joyGetDevCapsA(id, &caps, sizeof caps) != JOYERR_NOERROR || joyGetPosEx(id, &position) != JOYERR_NOERROR) {
        return false;
    }
    // The position at this moment becomes the centre, so the stick should be at rest when it is
    // opened. A device that reports 0 in both x and y counts as not present.
    record = {.id = id,
              .present = position.dwXpos != 0 || position.dwYpos != 0,
              .centre_x = position.dwXpos,
              .centre_y = position.dwYpos,
              .half_z = HalfRange(caps.wZmin, caps.wZmax),
              .half_r = HalfRange(caps.wRmin, caps.wRmax),
              .half_u = HalfRange(caps.wUmin, caps.wUmax),
              .half_v = HalfRange(caps.wVmin, caps.wVmax)};
    Diag_Printf("\nDI %s %i axes %i buttons initialized", caps.szPname, static_cast<int>(caps.wNumAxes),
                static_cast<int>(caps.wNumButtons));
    return true;
}

// For x and y the centre itself serves as the half range, as the axis is taken to start at 0: a
// centre of 32767 gives a half range of 32767. The other four axes use the ranges from the
// capabilities.
void Assign(DeviceRecord& record, int engine_index) {
    record.engine_joystick = engine_index;
    record.polled = true;
    EngineJoystick& joystick = joysticks.engine[engine_index];
    joystick.half_x = AtLeastOne(record.centre_x);
    joystick.half_y = AtLeastOne(record.centre_y);
    joystick.half_z = AtLeastOne(record.half_z);
    joystick.half_r = AtLeastOne(record.half_r);
    joystick.half_u = AtLeastOne(record.half_u);
    joystick.half_v = AtLeastOne(record.half_v);
}

// While a demo replays, the reading passed in is left untouched and decoded like a live one, so
// both paths share everything below the device call.
void Poll(DeviceRecord& record, JOYINFOEX& reading) {
    EngineJoystick& joystick = joysticks.engine[record.engine_joystick];
    if (ev::record_mode != kReplaying) {
        // winmm needs the size and flags set before each call, and the rest is zeroed so that
        // nothing of the last frame remains.
        reading = {.dwSize = sizeof reading, .dwFlags = JOY_RETURNALL};
        const MMRESULT result = joyGetPosEx(record.id, &reading);
        if (result != JOYERR_NOERROR) {
            // Returning here keeps the other axes, the hat, the higher buttons and the button
            // variable at their last good values.
            joystick.x = record.centre_x;
            joystick.y = record.centre_y;
            std::fill_n(joystick.buttons.begin(), kReleasedOnFailure, false);
            record.changed |= result != record.last_result;
            record.last_result = result;
            return;
        }
    }
    joystick.x = reading.dwXpos;
    joystick.y = reading.dwYpos;
    joystick.z = reading.dwZpos;
    joystick.r = reading.dwRpos;
    joystick.u = reading.dwUpos;
    joystick.v = reading.dwVpos;
    joystick.point_of_view = reading.dwPOV;
    for (int i = 0; i < kJoystickButtons; ++i) joystick.buttons[i] = reading.dwButtons & (1u << i);
    joystick.button_bits = reading.dwButtons;
    record.changed = true;
    (record.engine_joystick == 0 ? ev::joy_buttons : ev::joy2_buttons) = static_cast<var>(reading.dwButtons);
}

void WriteAxes(const EngineJoystick& joystick, VECTOR& raw, VECTOR& rotation, var& hat) {
    raw = {Joy_Axis(joystick.half_x, joystick.x).raw, Joy_Axis(joystick.half_y, joystick.y).raw,
           Joy_Axis(joystick.half_z, joystick.z).raw};
    rotation = {Joy_Axis(joystick.half_r, joystick.r).raw, Joy_Axis(joystick.half_u, joystick.u).raw,
                Joy_Axis(joystick.half_v, joystick.v).raw};
    hat = Joy_Hat(joystick.point_of_view);
}

}  // namespace

int Joy_Open() {
    joysticks = {};
    if (joyGetNumDevs() == 0) return 0;
    for (UINT id : {1u, 0u}) OpenDevice(joysticks.devices[id], id);
    DeviceRecord& first = joysticks.devices[0];
    DeviceRecord& second = joysticks.devices[1];
    if (first.present) {
        Assign(first, 0);
        if (second.present) Assign(second, 1);
    } else if (second.present) {
        // With only device 1 there, it drives engine joystick 0, but its reading stays in slot 1,
        // since readings go by device id.
        Assign(second, 0);
    }
    joysticks.count = (first.present ? 1 : 0) + (second.present ? 1 : 0);
    return joysticks.count;
}

int Joy_UpdateButtons() {
    for (int id = 0; id < kJoystickCount; ++id) {
        DeviceRecord& record = joysticks.devices[id];
        if (record.polled) Poll(record, joysticks.readings[id]);
        record.changed = false;
    }
    InputState& input = Input_State();
    for (int stick = 0; stick < kJoystickCount; ++stick) {
        EngineJoystick& joystick = joysticks.engine[stick];
        for (int i = 0; i < kJoystickButtons; ++i) {
            const int code = kFirstJoystickCode + stick * kJoystickButtons + i;
            // A press is the change from up to down: a button down for frames 5, 6 and 7 is
            // pressed in frame 5 only but held in all three.
            if (joystick.buttons[i] && !joystick.previous[i]) {
                *input.pressed.ByCode(code) = true;
                ev::key_lastpressed = Var_FromInt(code);
            }
            *input.held.ByCode(code) = joystick.buttons[i] ? kVarOne : 0;
            if (joystick.buttons[i]) ev::key_any = kVarOne;
            joystick.previous[i] = joystick.buttons[i];
        }
    }
    return joysticks.count;
}

// Indices outside the tables are ignored. On a joystick that a device polls, the next successful
// poll overwrites what is set here.
void Joy_SetButton(int stick, int button, bool down) {
    if (stick < 0 || stick >= kJoystickCount || button < 0 || button >= kJoystickButtons) return;
    joysticks.engine[stick].buttons[button] = down;
}

void Joy_UpdateAxes() {
    const EngineJoystick& first = joysticks.engine[0];
    WriteAxes(first, ev::joy_raw, ev::joy_rot, ev::joy_hat);
    WriteAxes(joysticks.engine[1], ev::joy2_raw, ev::joy2_rot, ev::joy2_hat);
    const float sense = Var_ToFloat(ev::joy_sense);
    const var limit = 2 * ev::joy_sense;
    // The limit is reached at an axis force of 100, as 100 * 0.02 = 2: with a joy_sense of 3, a
    // force of 50 gives 3 and one of 150 gives 9, cut to 6. The absolute value keeps the bounds in
    // order when joy_sense is negative, which std::clamp requires.
    const auto force = [&](float axis) {
        return std::clamp(Var_FromFloat(axis * sense * 0.02f), -std::abs(limit), std::abs(limit));
    };
    ev::joy_force.x = force(Joy_Axis(first.half_x, first.x).force);
    ev::joy_force.y = force(-Joy_Axis(first.half_y, first.y).force);
}

void* Joy_Readings() { return joysticks.readings.data(); }

// Also drops the device assignments, so nothing is polled again until Joy_Open.
void Joy_Reset() { joysticks = {}; }

}  // namespace tesmar
