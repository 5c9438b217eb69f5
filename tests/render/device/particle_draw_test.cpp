// Particles in front of a camera at the origin that looks along x, with 80 pixels for a unit at depth 1.
#include "render/particle/particle_draw.h"

#include <d3dx9.h>

#include <cmath>

#include "core/objects/engine_vars.h"
#include "gfx/device/caps.h"
#include "gfx/device_fixture.h"
#include "gfx/state/render_state.h"

namespace tesmar {
namespace {

class ParticleDrawTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        red_ = MakeBitmap(Paint(8, 8, 3, [](int, int) { return kRed; }));
        Camera& camera = view_.camera;
        camera.rect = {0, 0, kScreen.width, kScreen.height};
        camera.axes = Mat_Identity();
        camera.center_x = 80;
        camera.center_y = 60;
        camera.scale_x = camera.scale_y = 80;
        camera.near_clip = 1;
        camera.far_clip = 1000;
        ev::clip_particles = Var_FromFloat(0.5);
        ev::particle_mode = kVarOne;
    }
    void TearDown() override {
        Bmap_Remove(red_);
        DeviceTest::TearDown();
    }

    /// A new-style particle that shows its bitmap as it is.
    ParticleRecord& Add(Vec3 position, float size, uint32_t flags = 0) {
        ParticleRecord& r = records_[count_];
        r = {};
        r.position = Vec_FloatToVar(position);
        r.size = Var_FromFloat(size);
        r.bmap = red_;
        r.flags = ParticleFlag::kNewStyle | flags;
        r.lifespan = Var_FromInt(10);
        r.alpha = Var_FromInt(50);
        const var grey = D3D_HasCap(kCapModulate2x) ? Var_FromInt(128) : Var_FromInt(255);
        r.color = {grey, grey, grey};
        if (count_ > 0) records_[count_ - 1].next = &r;
        ++count_;
        return r;
    }

    /// Draws the particles into the cleared screen, with the device's camera where view_ has it.
    Pixels Draw() {
        IDirect3DDevice9& device = *D3D_BeginScene();
        device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060, 1, 0);
        // Direct3D's camera space takes the engine's right, up and forward from x, y and z of its world.
        const D3DXMATRIX view(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1);
        D3DXMATRIX projection;
        D3DXMatrixPerspectiveFovLH(&projection, 2 * std::atan(0.75f), 4.0f / 3, 1, 1000);
        device.SetTransform(D3DTS_VIEW, &view);
        device.SetTransform(D3DTS_PROJECTION, &projection);
        D3D_ResetStateCache();
        device.SetRenderState(D3DRS_LIGHTING, FALSE);
        Particle_DrawList(view_, count_ ? records_ : nullptr);
        return Screen();
    }

    BMAP* red_ = nullptr;
    VIEW record_{};
    ViewState view_{.view = &record_};
    ParticleRecord records_[8] = {};
    int count_ = 0;
};

TEST_F(ParticleDrawTest, AQuadIsAsLargeAsItsSizeAtItsDepth) {
    Add({100, 0, 0}, 20);  // half of 20 units at depth 100: 8 pixels
    const Pixels screen = Draw();
    for (auto [x, y] : {std::pair(80, 60), {73, 53}, {86, 66}})
        EXPECT_TRUE(Near(screen.At(x, y), kRed, 8)) << x << "," << y;
    for (auto [x, y] : {std::pair(70, 60), {90, 60}, {80, 50}, {80, 70}})
        EXPECT_EQ(screen.At(x, y), kBackground) << x << "," << y;
}

TEST_F(ParticleDrawTest, WhatIsNotDueIsNotDrawn) {
    Add({100, 0, 0}, 20, ParticleFlag::kFresh);
    Add({100, 0, 0}, 20, ParticleFlag::kAttached);
    Add({100, 0, 0}, 0);
    Add({0.5f, 0, 0}, 20);   // before the near plane
    Add({600, 0, 0}, 20);    // beyond CLIP_PARTICLES of the far distance
    Add({100, 200, 0}, 20);  // beside the view
    EXPECT_EQ(Draw().Count(view_.camera.rect, kBackground), kScreen.width * kScreen.height);
}

TEST_F(ParticleDrawTest, TranslucentParticlesBlendByTheirAlpha) {
    ParticleRecord& r = Add({100, 0, 0}, 20, ParticleFlag::TRANSLUCENT);
    r.alpha = Var_FromInt(40);  // 2.5 times: 100 of 255
    const uint32_t pixel = Draw().At(80, 60);
    const int red = pixel >> 16 & 0xFF, blue = pixel & 0xFF;
    EXPECT_NEAR(red, 0x20 + (255 - 0x20) * 100 / 255, 6);
    EXPECT_NEAR(blue, 0x60 - 0x60 * 100 / 255, 6);
}

TEST_F(ParticleDrawTest, AStreakRunsAlongItsVelocityAndAShortOneIsAPlainQuad) {
    ParticleRecord& streak = Add({100, 0, 0}, 4, ParticleFlag::STREAK);  // 1.6 pixels either side
    streak.velocity = Vec_FloatToVar({0, -50, 0});                       // 40 pixels to the right
    const Pixels screen = Draw();
    for (int x : {82, 100, 118}) EXPECT_TRUE(Near(screen.At(x, 60), kRed, 8)) << x;
    EXPECT_EQ(screen.At(100, 57), kBackground);
    EXPECT_EQ(screen.At(124, 60), kBackground);

    count_ = 0;
    ParticleRecord& stub = Add({100, 0, 0}, 20, ParticleFlag::STREAK);
    stub.velocity = Vec_FloatToVar({0, -5, 0});  // 4 pixels, less than its half size of 8
    const Pixels square = Draw();
    EXPECT_TRUE(Near(square.At(74, 54), kRed, 8));
    EXPECT_EQ(square.At(70, 60), kBackground);
}

TEST_F(ParticleDrawTest, PointSpritesDrawWhereTheDeviceHasThem) {
    if (D3D_Caps().max_point_size <= 1) GTEST_SKIP() << "the device has no point sprites";
    ev::particle_mode = 0;
    for (float y : {-40.0f, 0.0f, 40.0f}) Add({100, y, 0}, 5);
    const Pixels screen = Draw();
    for (int x : {48, 80, 112}) EXPECT_NE(screen.At(x, 60), kBackground) << x;
    EXPECT_EQ(screen.At(80, 20), kBackground);
}

TEST(ParticleSize, AClassicParticleShrinksWithDepthAndTheWidthOfTheView) {
    EXPECT_EQ(Particle_ClassicHalfSize(Var_FromInt(100), 1.0f / 100, 640), 7);
    EXPECT_EQ(Particle_ClassicHalfSize(Var_FromInt(4), 1.0f / 100, 640), 0);
    EXPECT_EQ(Particle_ClassicHalfSize(Var_FromInt(100), 1.0f / 100, 1280), 31);
}

}  // namespace
}  // namespace tesmar
