// An engine without a window, with an empty level, whose files lie in memory and whose error messages are collected.
#pragma once

#include <gtest/gtest.h>

#include <deque>

#include "core/files/files.h"
#include "core/hooks.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/material/material.h"
#include "support/model_builder.h"
#include "world/entity/lifecycle.h"
#include "world/level/level.h"
#include "world/model/frames.h"
#include "world/model/model_table.h"
#include "world/world.h"

#define EXPECT_VEC(actual, ...)                                              \
    do {                                                                     \
        const Vec3 got = (actual);                                           \
        EXPECT_LT(Vec_Distance(got, Vec3{__VA_ARGS__}), 0.01f)               \
            << #actual << " is " << got.x << ", " << got.y << ", " << got.z; \
    } while (false)

namespace tesmar {

class ModelTest : public testing::Test {
protected:
    void SetUp() override {
        Open();
        ASSERT_TRUE(Level_Load(""));
    }

    void TearDown() override {
        EXPECT_EQ(errors_, "");
        World_Close();
        Mtl_FreeAll();
        Bmap_FreeAll();
        Engine_ClosePhysicsNexus();
        Core_Reset();
    }

    /// Starts the engine up to where scripts define their objects.
    void Open() {
        Core_Reset();
        errors_.clear();
        engine_state.video = engine_state.loading = false;
        engine_state.flags = STATE_RUNNING;
        core_hooks.message_box = [](const char* text, const char*, uint32_t) {
            errors_ += text;
            return 1;
        };
        Res_Init();
        ASSERT_TRUE(EngVar_RegisterAll());
        ev::warn_level = kVarOne;
        ASSERT_TRUE(World_Open(4));
    }

    void AddFile(std::string_view name, Bytes bytes) {
        Bytes& kept = files_.emplace_back(std::move(bytes));
        Res_AddBuffer(name, kept.data(), kept.size());
    }

    /// Adds the file, if one is given, and an entity that shows it.
    ENTITY& Create(std::string_view name, Bytes bytes = {}, VECTOR position = {}) {
        if (!bytes.empty()) AddFile(name, std::move(bytes));
        return *Ent_CreateCore({.file = name, .position = position});
    }

    /// The messages so far. The engine goes on as if none had aborted it.
    static std::string TakeErrors() {
        engine_state.flags = STATE_RUNNING;
        return std::exchange(errors_, {});
    }

    static Vec3 Posed(ENTITY& entity, int vertex) {
        return Mesh_PosedVertices(*entity.model, &entity)[vertex].position;
    }

private:
    static inline std::string errors_;
    std::deque<Bytes> files_;
};

/// An uncompressed 32-bit TGA file, whose blue is the column.
inline Bytes TgaOfColumns(int width, int height) {
    ByteWriter out;
    out.Write(std::array<uint16_t, 9>{0, 2, 0, 0, 0, 0, uint16_t(width), uint16_t(height), 0x2820});
    for (int i = 0; i < width * height; ++i) out.U32(0x80000000 | i % width);
    return out.Release();
}

}  // namespace tesmar
