// The courtyard of the Quill sample: its level, the hero, crates, gems, a spark, the score panel and three sounds.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "media.h"
#include "sample_assets.h"
#include "support/level_builder.h"
#include "support/model_builder.h"

namespace tesmar::samples {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Square paving stones with mortar between them, each a little different in tone.
SkinImage Paving() {
    return SkinImage::Painted(128, 128, [](int x, int y) {
        const int stone_x = x / 32, stone_y = (y + (stone_x % 2) * 16) / 32;
        const int in_x = x % 32, in_y = (y + (stone_x % 2) * 16) % 32;
        if (in_x < 2 || in_y < 2) return 0x6A6258u;
        const float tone = 0.85f + 0.25f * Noise(stone_x, stone_y, 1) + 0.12f * SmoothNoise(x / 6.0f, y / 6.0f, 2);
        return Shade(0xA09684, tone);
    });
}

/// Courses of sandstone bricks, offset by half a brick from one course to the next.
SkinImage Bricks() {
    return SkinImage::Painted(128, 128, [](int x, int y) {
        const int course = y / 16, shifted = x + (course % 2) * 16;
        const int brick = shifted / 32;
        if (y % 16 < 2 || shifted % 32 < 2) return 0x7A6C5Au;
        const float tone = 0.8f + 0.3f * Noise(brick, course, 3) + 0.1f * SmoothNoise(x / 3.0f, y / 3.0f, 4);
        return Shade(0xC89A6A, tone);
    });
}

/// Planks for the terrace.
SkinImage Planks() {
    return SkinImage::Painted(64, 64, [](int x, int y) {
        const int plank = y / 16;
        if (y % 16 == 0) return 0x3A2818u;
        const float grain = 0.8f + 0.25f * SmoothNoise(x / 12.0f + plank * 7, (y % 16) / 2.0f, 5);
        return Shade(0x9A6A40, grain);
    });
}

/// Dark iron for the brazier.
SkinImage Iron() {
    return SkinImage::Painted(
        32, 32, [](int x, int y) { return Shade(0x484E56, 0.8f + 0.4f * SmoothNoise(x / 4.0f, y / 4.0f, 6)); });
}

/// A dome of sky: deep blue overhead, pale at the horizon, with soft clouds. The left half is the lower layer.
SkinImage Sky() {
    return SkinImage::Painted(256, 128, [](int x, int y) {
        const float height = 1 - y / 127.0f;  // 1 at the top of the picture
        const uint32_t air = Blend(0xCFE4F4, 0x3C78C8, std::pow(height, 0.8f));
        float cloud = 0;
        for (int octave = 0; octave < 3; ++octave) {
            const float scale = 24.0f / (1 << octave);
            cloud += SmoothNoise(x / scale, y / scale, 7 + octave) / (1 << octave);
        }
        cloud = std::clamp((cloud / 1.75f - 0.55f) * 3, 0.0f, 1.0f);
        return Blend(air, 0xFFFFFF, cloud * 0.85f);
    });
}

/// The level: a walled courtyard open to the sky, with pillars, a low wall to glide along, a terrace with a ramp, a
/// brazier in the middle, stacks of crates and gems to collect.
Bytes Courtyard() {
    LevelBuilder level;
    LevelPlan& plan = level.Plan();
    plan.base_light = 0x3A3E4C;
    plan.sun = {.pan = 140, .tilt = 50, .color = 0x7A6850};

    const Surface paving = level.AddTexture("paving", Paving()).Scaled(2);
    const Surface bricks = level.AddTexture("bricks", Bricks()).Scaled(2);
    const Surface planks = level.AddTexture("planks", Planks()).Scaled(2);
    const Surface iron = level.AddTexture("iron", Iron());
    const Surface sky = level.AddTexture("sky", Sky()).With(SurfaceFlag::kSky);

    // The yard's walls are 224 high. Above them lies a wider room of sky, whose floor is the walls' top.
    level.AddRoom({{-768, -768, 0}, {768, 768, 224}}, bricks).floor = paving;
    LevelVolume& air = level.AddRoom({{-1024, -1024, 224}, {1024, 1024, 1024}}, sky);
    air.floor = bricks;

    // The terrace along the east wall, and its ramp.
    level.AddBlock({{448, -768, 0}, {768, 768, 64}}, bricks).floor = planks;
    level.AddRamp({{320, -96, 0}, {448, 96, 64}}, {1, 0, 0}, planks);

    for (const Vec3 place : {Vec3{-416, -416, 0}, Vec3{-416, 416, 0}, Vec3{160, -416, 0}, Vec3{160, 416, 0}}) {
        level.AddBlock({place + Vec3{-32, -32, 0}, place + Vec3{32, 32, 288}}, bricks);
    }
    level.AddBlock({{-520, -420, 0}, {-488, -160, 56}}, bricks);  // the low wall
    level.AddBlock({{-40, -40, 0}, {40, 40, 36}}, iron);          // the brazier's stand

    level.AddLight({.position = {0, 0, 90}, .color = 0xC07030, .range = 420});
    level.AddLight({.position = {600, 0, 200}, .color = 0x806040, .range = 500});

    // Crates stand on the floor in two stacks and a pyramid; their action gives them bodies.
    const auto crate = [&](Vec3 at) { level.AddEntity({.file = "crate.mdl", .action = "crate", .position = at}); };
    for (int layer = 0; layer < 3; ++layer) crate({-400, 0, 16.0f + 32 * layer});
    for (int layer = 0; layer < 2; ++layer) crate({300, -240, 16.0f + 32 * layer});
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3 - row; ++i) crate({260, 180 + 34.0f * i + 17 * row, 16.0f + 32 * row});
    }
    for (int layer = 0; layer < 2; ++layer) crate({600, 300, 80.0f + 32 * layer});

    // Gems float at waist height in a ring about the brazier; one waits in front of the hero, and one on the terrace.
    for (int i = 0; i < 8; ++i) {
        const float angle = 2 * kPi * i / 8;
        level.AddEntity(
            {.file = "gem.mdl", .action = "gem", .position = {std::cos(angle) * 300, std::sin(angle) * 300, 40}});
    }
    level.AddEntity({.file = "gem.mdl", .action = "gem", .position = {-520, 0, 40}});
    level.AddEntity({.file = "gem.mdl", .action = "gem", .position = {640, -400, 104}});

    level.AddCamera({-600, 0, 120});
    return level.Build();
}

/// A boxy hero, 56 units tall about the origin, with bones for the legs, arms and head. Frames "stand" and "walk1" to
/// "walk4", a stride in four steps.
Bytes Hero() {
    ModelBuilder hero;
    const int suit = hero.AddSkin(
        SkinImage::Painted(16, 16, [](int x, int y) { return Shade(0x2E6FD0, 0.9f + 0.2f * Noise(x / 2, y / 2, 8)); }));
    const int trousers = hero.AddSkin(SkinImage::Solid(0x3A3A48));
    const int face = hero.AddSkin(SkinImage::Solid(0xF0C8A0));
    const int visor = hero.AddSkin(SkinImage::Solid(0x202830));
    const int hair = hero.AddSkin(
        SkinImage::Painted(8, 8, [](int x, int y) { return Shade(0x4A2C18, 0.8f + 0.4f * Noise(x, y, 13)); }));
    const int belt = hero.AddSkin(SkinImage::Solid(0xE0B030));

    const int body = hero.AddBone("body", {0, 0, -4});
    hero.UseSkin(suit).AddBox({-6, -9, -4}, {6, 9, 16});
    hero.UseSkin(belt).AddBox({-6.5f, -9.5f, -4}, {6.5f, 9.5f, -1});
    hero.AddBone("head", {0, 0, 16}, body);
    hero.UseSkin(face).AddBox({-5, -5, 17}, {5, 5, 28});
    hero.UseSkin(visor).AddBox({4, -4, 21}, {6, 4, 25});
    hero.UseSkin(hair).AddBox({-5.5f, -5.5f, 25}, {5.5f, 5.5f, 29}).AddBox({-5.5f, -5.5f, 18}, {-3, 5.5f, 25});
    const int leg_left = hero.AddBone("leg_left", {0, 4.5f, -4}, body);
    hero.UseSkin(trousers).AddBox({-3.5f, 1, -28}, {3.5f, 8, -4});
    const int leg_right = hero.AddBone("leg_right", {0, -4.5f, -4}, body);
    hero.AddBox({-3.5f, -8, -28}, {3.5f, -1, -4});
    const int arm_left = hero.AddBone("arm_left", {0, 11, 14}, body);
    hero.UseSkin(suit).AddBox({-2.5f, 9, -2}, {2.5f, 13, 15});
    const int arm_right = hero.AddBone("arm_right", {0, -11, 14}, body);
    hero.AddBox({-2.5f, -13, -2}, {2.5f, -9, 15});
    hero.UseSkin(face).AddBox({-2, 9.5f, -5}, {2, 12.5f, -2}).AddBox({-2, -12.5f, -5}, {2, -9.5f, -2});

    // A stride: the legs and arms swing in opposition, and the body bobs at each passing step.
    const auto stride = [&](float swing, float bob) {
        return std::vector<BonePose>{{body, {}, {0, 0, bob}},
                                     {leg_left, {0, swing, 0}},
                                     {leg_right, {0, -swing, 0}},
                                     {arm_left, {0, -swing * 0.8f, 0}},
                                     {arm_right, {0, swing * 0.8f, 0}}};
    };
    hero.AddBoneFrame("stand", {});
    hero.AddBoneFrame("walk1", stride(32, 0));
    hero.AddBoneFrame("walk2", stride(0, 2));
    hero.AddBoneFrame("walk3", stride(-32, 0));
    hero.AddBoneFrame("walk4", stride(0, 2));
    return hero.Build();
}

/// A wooden crate, 32 units on a side: a frame of dark boards and a cross on every face.
Bytes Crate() {
    ModelBuilder crate;
    crate.AddSkin(SkinImage::Painted(64, 64, [](int x, int y) {
        const bool frame = x < 7 || x > 56 || y < 7 || y > 56;
        const bool cross = std::abs(x - y) < 5 || std::abs(x + y - 63) < 5;
        const float grain = 0.85f + 0.2f * SmoothNoise(x / 10.0f, y / 1.5f, 9);
        if (frame) return Shade(0x7A4E28, grain);
        if (cross) return Shade(0x8C5A30, grain);
        return Shade(0xC08A50, grain);
    }));
    crate.AddBox({-16, -16, -16}, {16, 16, 16});
    return crate.Build();
}

/// A gem of two six-sided cones, 24 units tall. Its material's shader gives it its colour and glow.
Bytes Gem() {
    ModelBuilder gem;
    gem.AddSkin(SkinImage::Painted(
        32, 32, [](int x, int y) { return Blend(0x20E0C0, 0x80FFF0, SmoothNoise(x / 4.0f, y / 4.0f, 10)); }));
    gem.AddCylinder({0, 0, -12}, 12, 0, 9, 6);
    gem.AddCylinder({0, 0, 0}, 12, 9, 0, 6);
    return gem.Build();
}

/// Gives each texel the alpha that `alpha` finds for it, from 0 to 1.
SkinImage WithAlpha(SkinImage image, const std::function<float(int x, int y)>& alpha) {
    for (int i = 0; i < image.width * image.height; ++i) {
        const float a = std::clamp(alpha(i % image.width, i / image.width), 0.0f, 1.0f);
        image.texels[i] = (image.texels[i] & 0xFFFFFF) | static_cast<uint32_t>(a * 255) << 24;
    }
    return image;
}

/// A soft round spark, white, fading from the heart outward: particles tint it.
SkinImage Spark() {
    return WithAlpha(SkinImage::Solid(0xFFFFFF, 32, 32), [](int x, int y) {
        const float falloff = 1 - std::hypot(x - 15.5f, y - 15.5f) / 15.5f;
        return falloff * std::abs(falloff);
    });
}

/// The score panel's plate: dark glass with a light rim.
SkinImage Plate() {
    const SkinImage plate = SkinImage::Painted(256, 64, [](int x, int y) {
        const bool rim = x < 2 || x > 253 || y < 2 || y > 61;
        return rim ? 0xE0D8C0u : Blend(0x182028, 0x304050, y / 63.0f);
    });
    return WithAlpha(plate, [](int, int) { return 0.75f; });
}

}  // namespace

bool WriteYard(std::string_view folder) {
    const auto knock = [](float t) {
        const float thud = std::sin(2 * kPi * (90 - 40 * t) * t) * std::exp(-18 * t);
        const float crack = (Noise(static_cast<int>(t * 22050), 0, 11) * 2 - 1) * std::exp(-60 * t);
        return 0.9f * thud + 0.4f * crack;
    };
    const auto chime = [](float t) {
        const float first = std::sin(2 * kPi * 1318.5f * t) * std::exp(-6 * t);
        const float second = t > 0.08f ? std::sin(2 * kPi * 1760 * t) * std::exp(-6 * (t - 0.08f)) : 0;
        return 0.45f * (first + second);
    };
    const auto whoosh = [](float t) {
        const float envelope = std::sin(kPi * t / 0.35f);
        return (Noise(static_cast<int>(t * 22050), 1, 12) * 2 - 1) * envelope * 0.35f;
    };
    return WriteAsset(folder, "yard.wmb", Courtyard()) && WriteAsset(folder, "hero.mdl", Hero()) &&
           WriteAsset(folder, "crate.mdl", Crate()) && WriteAsset(folder, "gem.mdl", Gem()) &&
           WriteAsset(folder, "spark.tga", TgaFile(Spark())) && WriteAsset(folder, "plate.tga", TgaFile(Plate())) &&
           WriteAsset(folder, "knock.wav", WavFile(0.4f, knock)) &&
           WriteAsset(folder, "chime.wav", WavFile(0.7f, chime)) &&
           WriteAsset(folder, "whoosh.wav", WavFile(0.35f, whoosh));
}

}  // namespace tesmar::samples
