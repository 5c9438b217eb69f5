// The enable word that Input_Init leaves for the devices that are really there, and how the mouse device and the
// window's button messages together count each press once.
#include <gtest/gtest.h>

#include <vector>

#include "core/keys.h"
#include "core/objects/engine_vars.h"
#include "core/options.h"
#include "media/input/input.h"
#include "media/input/joystick.h"
#include "script/events/input_state.h"

namespace tesmar {
namespace {

TEST(InputInit, DropsTheNavigationDeviceWithoutASensor) {
    // No navigation device is installed here. Its bit alone would keep the joystick part of the update running,
    // which writes the joystick count; once the bit is cleared, the count stays as the script left it.
    EXPECT_EQ(Input_Init(0), -1);
    const var untouched = Var_FromInt(7);
    ev::num_joysticks = untouched;
    ASSERT_EQ(Input_Init(kInputNav3D), 0);
    EXPECT_EQ(Input_Update(), 0);
    EXPECT_EQ(ev::num_joysticks, untouched);

    ASSERT_EQ(Input_Init(kInputNav3D | kInputJoystickAxes), 0);  // axis polling still runs the joystick part
    Input_Update();
    EXPECT_EQ(ev::num_joysticks, 0);
    Input_Reset();
}

TEST(Joysticks, AButtonSetByAnotherControllerIsHeldAndPressed) {
    // Without a joystick, the navigation device's keys drive the buttons of both engine joysticks.
    Joy_Reset();
    Input_State() = {};
    ev::key_lastpressed = 0;
    ev::key_any = 0;
    Joy_SetButton(1, 2, true);
    Joy_SetButton(5, 0, true);   // no such joystick
    Joy_SetButton(0, 12, true);  // no such button
    Joy_UpdateButtons();
    EXPECT_EQ(*Input_State().held.ByCode(kFirstJoystickCode + kJoystickButtons + 2), kVarOne);
    EXPECT_TRUE(*Input_State().pressed.ByCode(kFirstJoystickCode + kJoystickButtons + 2));
    EXPECT_EQ(ev::key_lastpressed, Var_FromInt(270));
    EXPECT_EQ(ev::key_any, kVarOne);

    Input_State().pressed = {};
    Joy_UpdateButtons();  // still down: held, but no new press
    EXPECT_EQ(*Input_State().held.ByCode(270), kVarOne);
    EXPECT_FALSE(*Input_State().pressed.ByCode(270));
    Joy_SetButton(1, 2, false);
    Joy_UpdateButtons();
    EXPECT_EQ(*Input_State().held.ByCode(270), 0);
    Joy_Reset();
}

// What one input update sees of the left button: whether the device holds it, and how many button-down messages the
// window has handled since the update before.
struct ButtonUpdate {
    bool device_down;
    int messages;
};

/// The updates, in order, in which the left button counts as newly pressed. A replay's buttons stand in for the
/// device, whose reading is all a replay replaces.
int CountLeftPresses(const std::vector<ButtonUpdate>& updates) {
    constexpr uint32_t kLeftBit = 1;
    Input_Reset();
    Key_Reset();
    Input_State() = {};
    ev::record_mode = Var_FromInt(2);
    EXPECT_EQ(Input_Init(kInputMouse), 0);
    int presses = 0;
    for (const ButtonUpdate& update : updates) {
        for (int i = 0; i < update.messages; ++i) Key_OnButtonDown(kButtonLeft, {});
        Input_SetReplayedButtons(update.device_down ? kLeftBit : 0);
        *Input_State().pressed.ByCode(kMouseLeftCode) = false;
        Input_Update();
        presses += *Input_State().pressed.ByCode(kMouseLeftCode);
    }
    ev::record_mode = 0;
    Input_Reset();
    return presses;
}

TEST(MouseButtons, EachPressCountsOnceWhicheverReportsItFirst) {
    const struct {
        const char* name;
        std::vector<ButtonUpdate> updates;
        int presses;
    } cases[] = {
        {"device first, the message after the release", {{true, 0}, {false, 1}, {false, 0}}, 1},
        {"device first, the message while still held", {{true, 0}, {true, 1}, {false, 0}}, 1},
        {"the message first", {{false, 1}, {true, 0}, {false, 0}}, 1},
        {"both in one update", {{true, 1}, {false, 0}}, 1},
        {"a message the device missed", {{false, 1}, {false, 0}}, 1},
        {"two messages, the device saw one", {{true, 0}, {false, 2}, {false, 0}, {false, 0}}, 2},
        // A press the device saw without a message does not swallow a later quick click.
        {"the device alone, then a message alone", {{true, 0}, {false, 0}, {false, 0}, {false, 1}, {false, 0}}, 2},
        {"held across updates", {{true, 1}, {true, 0}, {true, 0}, {false, 0}}, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(CountLeftPresses(test.updates), test.presses);
    }
}

}  // namespace
}  // namespace tesmar
