// The enable word that Input_Init leaves for the devices that are really there.
#include <gtest/gtest.h>

#include "core/objects/engine_vars.h"
#include "core/options.h"
#include "media/input/input.h"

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

}  // namespace
}  // namespace tesmar
