// The decisions about hardware that this machine does not have, and the arithmetic that needs no device.
#include <gtest/gtest.h>

#include "gfx/device/caps.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/display.h"
#include "gfx/device/enumeration.h"
#include "gfx/device/video.h"
#include "gfx/mesh/mesh_vertex.h"

namespace tesmar {
namespace {

// Feeds hand-made adapter lists, capability records, numbers and vertices to the functions that
// choose or calculate, and compares the results with fixed values. Combo builds a format
// combination that differs from the others only in its formats and in being windowed, so the mode
// tests recognise the chosen one by its address in the list. The tests share no data and can run
// in any order.
FormatCombo Combo(D3DFORMAT display, D3DFORMAT back_buffer, bool windowed) {
    return {display,
            back_buffer,
            windowed,
            D3DFMT_D24S8,
            VertexProcessingKind::Hardware,
            {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_NONMASKABLE, D3DMULTISAMPLE_4_SAMPLES, D3DMULTISAMPLE_8_SAMPLES}};
}

TEST(ModeChoice, PrefersHardwareThenTheDesktopsFormat) {
    constexpr D3DFORMAT kWide = D3DFMT_X8R8G8B8, kNarrow = D3DFMT_R5G6B5;
    const D3DDISPLAYMODE desktop = {1024, 768, 75, kWide};
    // The first adapter matches the desktop's format exactly but has only a reference device. On
    // the second, the best combinations come last, behind a 16-bit one and two with an alpha back
    // buffer, so taking the first that fits would fail.
    const std::vector<AdapterEntry> adapters = {
        {0, {}, desktop, {}, {{D3DDEVTYPE_REF, {}, {Combo(kWide, kWide, true), Combo(kWide, kWide, false)}}}},
        {1,
         {},
         desktop,
         {{640, 480, 60, kWide}, {1024, 768, 60, kWide}, desktop, {1024, 768, 85, kWide}},
         {{D3DDEVTYPE_HAL,
           {},
           {Combo(kNarrow, kNarrow, false), Combo(kWide, D3DFMT_A8R8G8B8, true), Combo(kWide, D3DFMT_A8R8G8B8, false),
            Combo(kWide, kWide, true), Combo(kWide, kWide, false)}}}}};
    const std::vector<FormatCombo>& hardware = adapters[1].devices[0].combos;

    const ModeSettings fullscreen = PickFullscreenSettings(adapters, 0).value();
    EXPECT_EQ(fullscreen.combo, &hardware[4]);
    // Three modes have the desktop's size, at 60, 75 and 85 Hz; the desktop's own rate wins over
    // the highest.
    EXPECT_EQ(fullscreen.refresh_rate, 75u);
    EXPECT_EQ(PickWindowedSettings(adapters, kWide, 0).value().combo, &hardware[3]);
    EXPECT_EQ(PickWindowedSettings(std::span(adapters).first(1), kWide, 0).value().device->type, D3DDEVTYPE_REF);
    // The only 16-bit combination is a fullscreen one, so a window on such a desktop gets no
    // settings.
    EXPECT_FALSE(PickWindowedSettings(adapters, kNarrow, 0));

    // The second number is the value of the multisample type, where 1 is the nonmaskable one.
    // Level 6 falls back to 4 samples because 6 is not on offer, and level 9 also stops at 4
    // although 8 is listed.
    for (const auto& [level, samples] : {std::pair(0, 0), {2, 1}, {6, 4}, {9, 4}}) {
        EXPECT_EQ(PickWindowedSettings(adapters, kWide, level).value().multisample_type, samples) << level;
    }
}

TEST(ModeChoice, TheScreensShapeChoosesTheTable) {
    // 1622 and 1623 are raw var values one step apart, which pins the exact border between two
    // tables.
    EXPECT_EQ(Video_ModeSize(7, 1622), (ScreenSize{800, 600}));
    EXPECT_EQ(Video_ModeSize(7, 1623), (ScreenSize{720, 480}));
    EXPECT_EQ(Video_ModeSize(7, Var_FromFloat(16.0 / 9)), (ScreenSize{800, 480}));
    EXPECT_EQ(Video_ModeSize(99, kVarOne), (ScreenSize{1920, 1200}));
}

TEST(Capabilities, AWeakDeviceAndTheCommandLineTakeFeaturesAway) {
    D3DCAPS9 device = {.MaxTextureWidth = 2048, .MaxTextureHeight = 2048};
    EXPECT_EQ(D3D_ReadCaps(device, {}).flags, 0u);
    EXPECT_EQ(D3D_ReadCaps(device, {}).max_texture_size, 1024);

    device.StencilCaps = D3DSTENCILCAPS_INCR;
    device.TextureOpCaps = D3DTEXOPCAPS_ADD | D3DTEXOPCAPS_SUBTRACT | D3DTEXOPCAPS_MODULATE2X;
    device.MaxSimultaneousTextures = 2;
    device.VertexShaderVersion = D3DVS_VERSION(1, 1);
    device.PixelShaderVersion = D3DPS_VERSION(1, 4);
    const DeviceCaps caps = D3D_ReadCaps(device, {.flags = kCapMultitexture});
    EXPECT_EQ(caps.flags, kCapMultitexture | kCapAdditiveOps | kCapModulate2x);
    EXPECT_EQ(caps.script_flags, kCapStencil);
    // Vertex shader 1.1 and pixel shader 1.4 are packed as 11 and 14.
    EXPECT_EQ(caps.shader_version, 1114);
    // MaxActiveLights is still zero in this record, so the 8 does not come from the device.
    EXPECT_EQ(caps.max_lights, 8);
}

TEST(Gamma, IsALineUpToAHundredAndACurveAbove) {
    EXPECT_EQ(Gamma_BuildRamp(Var_FromInt(100))[255], 255 * 256);
    EXPECT_EQ(Gamma_BuildRamp(Var_FromInt(50))[100], 100 * 128);
    // Above 100 the exponent is 100 / 200: 65535 times the square root of 64 / 255 is about 32831.
    EXPECT_NEAR(Gamma_BuildRamp(Var_FromInt(200))[64], 32831, 1);
    EXPECT_EQ(Gamma_BuildRamp(Var_FromInt(-50))[100], 0);
}

TEST(DeviceErrors, HaveANameOrANumber) {
    EXPECT_EQ(D3D_ErrorText(D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
    EXPECT_EQ(D3D_ErrorText(0x8123ABCD), "driver failure 8123abcd");
}

TEST(Tangents, FollowUAndKnowTheSideOfV) {
    for (const float v_direction : {1.0f, -1.0f}) {
        std::vector<MeshVertex> square;
        for (const auto& [x, y] : {std::pair(0.0f, 0.0f), {1, 0}, {1, 1}, {0, 1}}) {
            square.push_back({{x, y, 0}, {0, 0, 1}, x, y * v_direction});
        }
        // The ring gets no index list: Mesh_ClearTangents alone must leave its four vertices with
        // the same tangents that the square gets from its triangles.
        std::vector<MeshVertex> ring = square;
        Mesh_ClearTangents(ring);
        // The last two triangles have no area, and a vertex that does not exist.
        Mesh_ComputeTangents(square, std::array<uint16_t, 12>{0, 1, 2, 0, 2, 3, 0, 1, 1, 0, 1, 9});
        for (const auto& vertices : {square, ring}) {
            for (const MeshVertex& vertex : vertices) {
                EXPECT_EQ(vertex.tangent, (Vec3{1, 0, 0}));
                EXPECT_EQ(vertex.handedness, -v_direction);
            }
        }
    }
}

}  // namespace
}  // namespace tesmar
