// What a material learns from its effect, and how effects are shared, reloaded, saved and reported.
#include "gfx/material/material.h"

#include <filesystem>

#include "core/files/files.h"
#include "core/files/save_buffer.h"
#include "core/objects/engine_vars.h"
#include "device_fixture.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/material/effect.h"

namespace tesmar {
namespace {

// Takes materials through loading, sharing, replacing, reloading and saving of effects, and checks
// the techniques, constants, flags and messages that result. WithEffect creates a material, hands
// it a source and updates it once; after that its effect is either set or null, and the tests read
// the material's fields. TechniqueNames turns technique handles into text, so that a whole table
// can be compared at once. Several tests use the effect below, whose names and suffixes exercise
// the lookup rules.
constexpr char kRichEffect[] = R"(
    bool pass_solid;
    float4x4 matTangent;
    float4 vecCycle;
    texture canvas_bmap;
    float4 Shade() : COLOR { return vecCycle; }
    technique plain { pass first_repeat29 { PixelShader = compile ps_2_0 Shade(); } }
    technique plain_lod2 { pass p { } }
    technique plain_lm { pass p { } }
    technique plain_lm3 { pass p { } }
)";
// What the effect above contributes by itself. kMtlOwnsSource is left out because it depends on
// the material: one given the text has it, one that shares the effect does not.
constexpr uint32_t kRichFlags = kMtlPassSolid | kMtlTangent | kMtlUsesShaders | kMtlScriptParams | kMtlOwnsEffect;

class MaterialTest : public DeviceTest {
protected:
    // The source may be the effect's text or the name of a file.
    static MATERIAL* WithEffect(std::string_view source, const char* name = nullptr) {
        MATERIAL* material = Mtl_Create(nullptr, name);
        Mtl_SetEffectSource(material, source);
        Mtl_Update(material);
        return material;
    }

    static std::string TechniqueNames(const MATERIAL* material, std::span<const EffectHandle> techniques) {
        std::string names;
        for (const EffectHandle technique : techniques) {
            D3DXTECHNIQUE_DESC description;
            // Each name is followed by a space, so the expected strings end in one too.
            names += SUCCEEDED(material->effect->GetTechniqueDesc(technique, &description)) ? description.Name : "?";
            names += " ";
        }
        return names;
    }
};

TEST_F(MaterialTest, AnEffectGivesItsTechniquesConstantsAndFlags) {
    // Fixed before the update, because the 0.25 expected in cycle_vector depends on the tick
    // count.
    ev::total_ticks = Var_FromInt(600);
    MATERIAL* material = WithEffect(kRichEffect);
    ASSERT_TRUE(material->effect);
    EXPECT_EQ(material->flags, kRichFlags | kMtlOwnsSource);
    // The suffix picks the slot: _lod2 fills index 2, and slots without a technique of their own
    // fall back to the plain one. Index 3 is therefore plain again and does not inherit from
    // _lod2.
    EXPECT_EQ(TechniqueNames(material, material->techniques), "plain plain plain_lod2 plain ");
    EXPECT_EQ(TechniqueNames(material, material->lightmap_techniques), "plain_lm plain_lm plain_lm plain_lm3 ");
    // The digits that end the pass name first_repeat29 are read one by one; the 9 comes out as 4.
    EXPECT_EQ(std::pair(material->repeat[0], material->repeat[1]), std::pair(uint8_t{2}, uint8_t{4}));
    EXPECT_FALSE(material->constants.matWorld);
    EXPECT_FLOAT_EQ(material->cycle_vector[0], 0.25f);
    EXPECT_FLOAT_EQ(material->cycle_vector[1], 1);

    material->cycle = 0;
    Mtl_Update(material);
    EXPECT_EQ(material->cycle_vector[0], 0);
}

TEST_F(MaterialTest, ASharedEffectOutlivesItsSourceAndCanBeReplaced) {
    MATERIAL* source = WithEffect(kRichEffect);
    MATERIAL* copy = WithEffect("technique old { pass p { } }");
    // Set by hand, so it belongs to the material and not to an effect. It must still be there
    // after the shared effect is replaced, while the other flags of the rich effect go away with
    // it.
    copy->flags |= kMtlTangent;
    Mtl_ShareEffect(copy, source);
    // The source goes first, so the checks below fail unless the copy keeps the effect alive by
    // itself.
    Mtl_Remove(source);
    EXPECT_EQ(copy->flags, kRichFlags);
    EXPECT_EQ(TechniqueNames(copy, copy->techniques), "plain plain plain_lod2 plain ");

    Mtl_SetEffectSource(copy, "technique own { pass p { } }");
    Mtl_Update(copy);
    EXPECT_EQ(copy->flags, kMtlTangent | kMtlOwnsEffect | kMtlOwnsSource);
    EXPECT_EQ(TechniqueNames(copy, copy->techniques), "own own own own ");
}

TEST_F(MaterialTest, ABoundRenderTargetNeitherHoldsUpAResetNorOutlivesItsBitmap) {
    // The name matters: the effect's texture canvas_bmap is bound to the bitmap called canvas.
    BMAP* canvas = Bmap_CreateBlank(8, 8, 4, "canvas");
    Bmap_RenderTarget(canvas, 0, 0);
    MATERIAL* material = WithEffect(kRichEffect);
    const auto bound_texture = [&] {
        Mtl_Update(material);
        TexturePtr texture;
        material->effect->GetTexture("canvas_bmap", texture.Put());
        // TexturePtr gives its reference back on return, so the raw pointer is good for comparing
        // only. A reference kept here would itself hold up the reset.
        return texture.Get();
    };
    EXPECT_EQ(bound_texture(), canvas->texture);
    // Direct3D 9 refuses a reset while a render target texture is still referenced, so the effect
    // has to let go of it first.
    ResetDevice();
    EXPECT_EQ(bound_texture(), Bmap_GetTexture(canvas));
    Bmap_Remove(canvas);
    EXPECT_EQ(bound_texture(), nullptr);
}

TEST_F(MaterialTest, AFailureIsReportedOnceWithItsLine) {
    const struct {
        const char* source;
        const char* reported;
    } cases[] = {
        {"float a;\r\n\r\ntechnique t { pass p { Nonsense = 1; } }\r\n",
         "\n> technique t { pass p { Nonsense = 1; } } <"},
        {"\x01\x09\xFF\xFE cut binary", "Error in effect:"},
        {"missing.fx", "missing.fx: Can't open file"},
    };
    for (const auto& test : cases) {
        MATERIAL* material = WithEffect(test.source);
        // WithEffect has already updated once; this second update must not report the same failure
        // again.
        Mtl_Update(material);
        const auto messages = BareGraphics::TakeMessages();
        ASSERT_EQ(messages.size(), 1u) << test.source;
        EXPECT_NE(messages[0].find(test.reported), std::string::npos) << messages[0];
        EXPECT_FALSE(material->effect);
    }
}

TEST_F(MaterialTest, IncludesMatchSectionsByPrefix) {
    Graphics().AddFile("default.fx",
                       AsBytes("junk\n//section: Lights_a\nfloat4 vecLight;\n//section: fog\nfloat4 vecFog;"));
    // <lights> finds the section Lights_a, so case is ignored and a prefix is enough. The fog
    // section is not asked for and stays out, and <unknown> must pass without a message, which
    // TearDown checks.
    const MATERIAL* material = WithEffect("#include <lights>\n#include <unknown>\ntechnique t { pass p { } }");
    EXPECT_TRUE(material->constants.vecLight);
    EXPECT_FALSE(material->constants.vecFog);
}

TEST_F(MaterialTest, AChangedFileIsReloadedEvenAfterABrokenVersion) {
    const std::string path = "gfx_reload.fx";
    auto time = std::filesystem::file_time_type::clock::now();
    const auto save = [&](std::string_view text) {
        ASSERT_TRUE(File_Replace(path, AsBytes(text)));
        // Each save moves the time stamp on by ten seconds, so a change shows even when two saves
        // follow each other within the file system's resolution.
        std::filesystem::last_write_time(path, time += std::chrono::seconds(10));
    };
    save("bool AUTORELOAD; technique first { pass p { } }");
    MATERIAL* material = WithEffect(path);
    Mtl_Refresh(material);
    ev::time_frame = Var_FromInt(5);

    save("broken");
    // Two updates over the same broken file may give one message only. The broken text has no
    // AUTORELOAD either, yet the file must still be watched for the next save.
    Mtl_FrameUpdate();
    Mtl_FrameUpdate();
    EXPECT_EQ(BareGraphics::TakeMessages().size(), 1u);
    save("technique second { pass p { } }");
    Mtl_FrameUpdate();
    ASSERT_TRUE(material->effect);
    EXPECT_EQ(TechniqueNames(material, material->techniques), "second second second second ");
    Mtl_Remove(material);
    std::filesystem::remove(path);
}

TEST_F(MaterialTest, ASavedGameRestoresValuesButNotOwnership) {
    MATERIAL* material = WithEffect("technique t { pass p { } }");
    material->skill[19] = 77;
    material->flags |= kMtlOverride;
    SaveBuf_Alloc();
    Mtl_SaveAll();
    // Loading reads from the start of what was just saved.
    SaveBuf_Rewind();

    Mtl_ReleaseEffect(material, true);
    // The text now belongs to somebody else. Restoring kMtlOwnsSource from the saved flags would
    // make the material claim it, so only kMtlOverride may come back.
    material->effect_source = "a text of the script's";
    material->skill[19] = material->flags = 0;
    EXPECT_TRUE(Mtl_LoadAll());
    EXPECT_EQ(material->skill[19], 77);
    EXPECT_EQ(material->flags, kMtlOverride);
    EXPECT_FALSE(Mtl_LoadAll()) << "past the end";
}

}  // namespace
}  // namespace tesmar
