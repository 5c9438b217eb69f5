/*
 * Checks the arithmetic of lighting against hand-worked numbers: the ordered light list of an
 * object, the range and the sun, and the sums and clamps that lead to packed colours. A list is a
 * fixed array of light numbers, nearest first, in which 0 marks a free slot. Distances come from a
 * callable handed in with each insertion, so the list tests need no real lights.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "render/light/light_list.h"
#include "render/light/light_values.h"

namespace tesmar {
namespace {

using List = std::array<int16_t, kObjectLights>;

TEST(LightList, KeepsTheSevenNearestInOrderAndEqualDistancesInArrival) {
    const std::map<int16_t, float> distance = {{1, 50}, {2, 10}, {3, 80}, {4, 10}, {5, 5},
                                               {6, 70}, {7, 90}, {8, 60}, {9, 10}};
    auto of = [&](int16_t light) { return distance.at(light); };
    List list{};
    // Lights 3 and 7, at 80 and 90, are pushed out by nearer ones. Lights 2, 4 and 9 tie at 10 and
    // stay in arrival order. The second 2 is already listed and must not take another slot.
    for (int16_t light : {1, 2, 3, 4, 5, 6, 7, 8, 9, 2}) LightList_Insert(list, light, of);
    EXPECT_EQ(list, (List{5, 2, 4, 9, 1, 8, 6}));
}

TEST(LightList, AListFromAnEarlierFrameStartsOverWithTheNewLight) {
    auto of = [](int16_t light) { return float(light); };
    List list = {3, 4, 0, 0, 0, 0, 0};
    uint32_t stamp = 6;
    // The stamp 6 differs from frame 7, so the old 3 and 4 are dropped before 9 goes in. The next
    // call finds the stamp at 7 and sorts into the same list.
    LightList_Enter(list, stamp, 7, 9, of);
    EXPECT_EQ(list, (List{9, 0, 0, 0, 0, 0, 0}));
    LightList_Enter(list, stamp, 7, 2, of);
    EXPECT_EQ(list, (List{2, 9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(stamp, 7u);
}

TEST(LightRange, ReachesFurtherByAtMostTheResolution) {
    // The extra reach is the smaller of range and resolution: 100 + 100, but 500 + 128.
    EXPECT_EQ(Light_DeviceRange(100, 128), 200);
    EXPECT_EQ(Light_DeviceRange(500, 128), 628);
    EXPECT_EQ(Light_DeviceRange(100, 50), 150);
    EXPECT_EQ(Light_DeviceRange(500, 50), 550);
}

TEST(Sun, ColourScalesWithSunLightWithoutClampingAndTiltNinetyIsOverhead) {
    const SunValues full = Sun_Compute({45, 30, 100000}, {255, 255, 255}, 100);
    EXPECT_FLOAT_EQ(full.red, 1);
    EXPECT_FLOAT_EQ(Sun_Compute({45, 30, 100000}, {255, 255, 255}, 200).blue, 2);
    // 128 / 255 is about 0.502.
    EXPECT_NEAR(Sun_Compute({0, 0, 1}, {128, 128, 128}, 100).green, 0.502f, 1e-3);

    const SunValues overhead = Sun_Compute({0, 90, 1000}, {}, 100);
    // The position keeps z as up, while the direction is in axes where y is up.
    EXPECT_NEAR(overhead.position.z, 1000, 1e-2);
    EXPECT_NEAR(overhead.direction.y, -1, 1e-6) << "the light falls down, in Direct3D axes";
    EXPECT_NEAR(Vec_Length(full.direction), 1, 1e-6);
    EXPECT_NEAR(Vec_Length(full.position), 100000, 1);
}

TEST(Sun, ShareOfAnObjectFollowsAlbedoAndFloorBrightness) {
    EXPECT_FLOAT_EQ(Light_SunFactor(Var_FromInt(50), 128, 128), 1);
    EXPECT_FLOAT_EQ(Light_SunFactor(Var_FromInt(50), 128, 127), 1);
    EXPECT_FLOAT_EQ(Light_SunFactor(Var_FromInt(25), 64, 128), 14.0f / 128);
    EXPECT_FLOAT_EQ(Light_SunFactor(0, 10, 128), 0);
}

TEST(LightValues, ANewEntityTakesTheLevelsAmbientAsItsFloor) {
    const LightValues grey = LightValues_Initial(Ambient_FromColor(Var_FromInt(64), Var_FromInt(64), Var_FromInt(64)));
    EXPECT_EQ(grey.floor_brightness, 64);
    EXPECT_EQ(grey.tint_red, 0);
    EXPECT_EQ(grey.floor_fog, 50);

    // The arguments run blue, green, red. The floor is the mean, 255 / 3 = 85, and each tint is
    // the channel's distance from it: 0 - 85 = -85 and 255 - 85 = 170.
    const LightValues red = LightValues_Initial(Ambient_FromColor(0, 0, Var_FromInt(255)));
    EXPECT_EQ(red.floor_brightness, 85);
    EXPECT_EQ(red.tint_blue, -85);
    EXPECT_EQ(red.tint_green, -85);
    EXPECT_EQ(red.tint_red, 170);
}

TEST(LightValues, AmbientIsClampedAndUnlitBrightAddsTheRange) {
    EXPECT_EQ(Light_CombinedAmbient(200, 0), 127);
    EXPECT_EQ(Light_CombinedAmbient(-300, 20), -127);
    LightValues values{};
    values.floor_brightness = 60;
    values.ambient = 10;
    EXPECT_EQ(Light_AmbientBrightness(values, false, true), 70);
    // An unlit, bright entity ignores its floor of 60: 10 + 127 = 137.
    EXPECT_EQ(Light_AmbientBrightness(values, true, true), 137);
    EXPECT_EQ(Light_AmbientBrightness(values, true, false), 10);
}

TEST(LightValues, ColourIsOffsetAndScaledDownToFit) {
    LightValues values{};
    values.tint_red = 100;
    // The sums are 300, 200 and 200. All three are scaled by 255 / 300, which keeps the hue where
    // clamping one channel would shift it.
    EXPECT_EQ(Light_ColorChannels(values, {0, 0, 0}, 200), (std::array{255, 170, 170}));
    values.tint_blue = -90;
    // Blue comes to 50 - 90 = -40 and is raised to 0.
    EXPECT_EQ(Light_ColorChannels(values, {0, 20, 0}, 50), (std::array{150, 70, 0}));
    EXPECT_EQ(Light_ColorChannels(values, {}, -200), (std::array{0, 0, 0}));
}

TEST(ColorPack, PacksAsRgbThroughTheTableAndClampsWildChannels) {
    EXPECT_EQ(Color_Pack(0x12, 0x34, 0x56), 0x123456u);
    std::array<uint8_t, 256> half;
    for (int i = 0; i < 256; ++i) half[i] = static_cast<uint8_t>(i / 2);
    // The table halves each channel: 100, 50 and 25 are 0x64, 0x32 and 0x19.
    EXPECT_EQ(Color_Pack(200, 100, 50, half.data()), 0x643219u);
    // The clamp has to come before the lookup: 400 becomes 255 and then 127, and -5 becomes 0.
    EXPECT_EQ(Color_Pack(400, -5, 255, half.data()), 0x7F007Fu) << "a sky colour past 255 must not read past the table";
    EXPECT_EQ(Surface_Brightness(200, 100), 255);
    EXPECT_EQ(Surface_Brightness(-50, 20), 0);
}

}  // namespace
}  // namespace tesmar
