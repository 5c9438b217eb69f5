// The enable word that Input_Init leaves for the devices that are really there.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tesmar
