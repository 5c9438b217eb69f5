// Draws a full-screen quad with effects made from text, and looks at the pixels.
#include "platform/effect/create_effect.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/com_ptr.h"

namespace tesmar {
namespace {

constexpr int kSize = 64;

// Serves include texts by name from string literals, which live as long as the program, so Close
// has nothing to release. A name that is not listed gives an empty text and still succeeds.
struct Includes final : ID3DXInclude {
    HRESULT __stdcall Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data, UINT* size) override {
        const std::string_view text = name == std::string("green")
                                          ? "#define HALF 0.5\nfloat4 Green() {\nreturn float4(0, HALF, 0, 1); }"
                                      : name == std::string("broken") ? "\nfloat3 v = {1, 2};"
                                      : name == std::string("itself") ? "#include <itself>"
                                                                      : std::string_view();
        *data = text.data();
        *size = text.size();
        return S_OK;
    }
    HRESULT __stdcall Close(const void*) override { return S_OK; }
};

// The device and the pool are made once and shared by the tests, while each test has its own
// effect, which Create fills. A test compiles a text, sets parameters, then calls ExpectHalves,
// which draws and reads the pixels back.
class EffectFromText : public testing::Test {
protected:
    static void SetUpTestSuite() {
        HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, kSize, kSize, nullptr, nullptr, nullptr, nullptr);
        D3DPRESENT_PARAMETERS present = {kSize,  kSize, D3DFMT_X8R8G8B8, 1, D3DMULTISAMPLE_NONE, 0, D3DSWAPEFFECT_COPY,
                                         window, TRUE};
        // ExpectHalves locks the back buffer, which Direct3D allows only with this flag.
        present.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        const auto direct3d = ComPtr<IDirect3D9>::Adopt(Direct3DCreate9(D3D_SDK_VERSION));
        ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &present,
                                         device.Put()),
                  D3D_OK);
        // Direct3D starts with lighting on, and the quad would come out black without a light.
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        D3DXCreateEffectPool(pool.Put());
    }

    static void TearDownTestSuite() {
        pool.Reset();
        device.Reset();
    }

    /// Makes `effect`, and gives the error text if that fails.
    std::string Create(std::string_view text) {
        Includes includes;
        ComPtr<ID3DXBuffer> errors;
        if (SUCCEEDED(CreateEffect(device.Get(), AsBytes(text), nullptr, &includes, 0, pool.Get(), effect.Put(),
                                   errors.Put())))
            return "";
        // The empty string stands for success, so a failure without a message needs a text of its
        // own.
        return errors ? static_cast<const char*>(errors->GetBufferPointer()) : "failed without a message";
    }

    /// Gives the parameter a texture of two texels.
    void SetTexture(const char* name, D3DCOLOR left, D3DCOLOR right) {
        ComPtr<IDirect3DTexture9> texture;
        D3DLOCKED_RECT locked;
        // A managed texture can be locked for writing. The effect has to keep its own reference,
        // because this one ends with the function.
        ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Put(), nullptr), D3D_OK);
        texture->LockRect(0, &locked, nullptr, 0);
        *static_cast<std::array<D3DCOLOR, 2>*>(locked.pBits) = {left, right};
        texture->UnlockRect(0);
        ASSERT_EQ(effect->SetTexture(name, texture.Get()), D3D_OK);
    }

    /// Draws all passes over black, and checks the colour in the middle of each half.
    void ExpectHalves(D3DCOLOR left, D3DCOLOR right) {
        // Each corner is x, y, z, u, v, already in clip space. The texture spans the quad, so the
        // left of two texels fills the left half.
        const float quad[4][5] = {{-1, 1, 0.5, 0, 0}, {1, 1, 0.5, 1, 0}, {-1, -1, 0.5, 0, 1}, {1, -1, 0.5, 1, 1}};
        UINT passes = 0;
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
        device->BeginScene();
        device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
        // Flags of 0 ask the effect to save the device state and restore it in End, so its states
        // do not reach the next test.
        ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
        for (UINT pass = 0; pass < passes; ++pass) {
            EXPECT_EQ(effect->BeginPass(pass), D3D_OK);
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]);
            effect->EndPass();
        }
        effect->End();
        device->EndScene();

        ComPtr<IDirect3DSurface9> screen;
        D3DLOCKED_RECT locked;
        device->GetRenderTarget(0, screen.Put());
        ASSERT_EQ(screen->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + kSize / 2 * locked.Pitch;
        // Columns 16 and 48 are the middles of the halves, away from the seam between the texels.
        for (const auto& [x, expected] : {std::pair(kSize / 4, left), std::pair(kSize * 3 / 4, right)}) {
            for (int channel = 0; channel < 3; ++channel) {
                // The bytes lie as blue, green, red: of 0xFF8000, channel 0 is 00, 1 is 80 and 2
                // is FF. The fourth byte is not compared.
                EXPECT_NEAR(row[x * 4 + channel], expected >> channel * 8 & 0xFF, 3)
                    << "x " << x << ", channel " << channel;
            }
        }
        screen->UnlockRect();
    }

    static inline ComPtr<IDirect3DDevice9> device;
    static inline ComPtr<ID3DXEffectPool> pool;
    ComPtr<ID3DXEffect> effect;
};

TEST_F(EffectFromText, TintedTexture) {
    ASSERT_EQ(Create(R"(
        const float4x4 matWorldViewProj : WORLDVIEWPROJECTION;
        float4 tint < string UIName = "a @1 " "tint"; float2 range = {0, 2}; > = {1, 0.5, 0, 1};
        texture entSkin1;
        sampler skin = sampler_state { Texture = <entSkin1>; MagFilter = Point; AddressU = Clamp; };
        void Place(inout float4 position : POSITION, inout float2 uv : TEXCOORD0) { position = mul(position, matWorldViewProj); }
        float4 Paint(float2 uv : TEXCOORD0) : COLOR { return tex2D(skin, uv) * tint; };
        technique tinted { pass only { VertexShader = compile vs_1_1 Place(); PixelShader = compile ps_1_1 Paint(); } }
    )"),
              "");
    D3DXMATRIX matrix;
    // Times the tint (1, 0.5, 0), the left texel gives FF, 80, 00 and the right one 80, 80, 00.
    SetTexture("entSkin1", 0xFFFFFF, 0x80FFFF);
    // The semantic is found although its letters differ in case from the text.
    effect->SetMatrix(effect->GetParameterBySemantic(nullptr, "WorldViewProjection"), D3DXMatrixIdentity(&matrix));
    ExpectHalves(0xFF8000, 0x808000);
    // Clip space is 2 wide, so a shift of 1 moves the quad by half the screen: the left half stays
    // black and the right one shows the left texel.
    effect->SetMatrix("matWorldViewProj", D3DXMatrixTranslation(&matrix, 1, 0, 0));
    ExpectHalves(0x000000, 0xFF8000);

    const char* label = "";
    effect->GetString(effect->GetAnnotationByName("tint", "UIName"), &label);
    EXPECT_STREQ(label, "a @1 tint");
}

TEST_F(EffectFromText, PerPixelLightingFromArrays) {
    ASSERT_EQ(Create(R"(
        static const int kLights = 2;
        struct Falloff { float scale; float3 ambient; };
        Falloff falloff = { 0.5, {0, 0, 0.25} };
        float4 vecLightPos[kLights];
        float3 colours[kLights] = { float3(2, 0, 0), float3(0, 1, 0) };
        float4 Light(float2 uv : TEXCOORD0) : COLOR {
            float3 sum = falloff.ambient;
            for (int i = 0; i < kLights; i++) {
                if (distance(uv, vecLightPos[i].xy) < vecLightPos[i].w) sum += colours[i] * falloff.scale;
            }
            return float4(sum, 1);
        }
        void Place(inout float4 position : POSITION, inout float2 uv : TEXCOORD0) {}
        technique lit { pass { VertexShader = compile vs_2_0 Place(); PixelShader = compile ps_2_0 Light(); } }
    )"),
              "");
    // x and y are the centre and w the radius. The centres are 0.5 apart, so with a radius of 0.2
    // each half is lit by one light.
    const D3DXVECTOR4 lights[] = {{0.25f, 0.5f, 0, 0.2f}, {0.75f, 0.5f, 0, 0.2f}};
    effect->SetVectorArray("vecLightPos", lights, 2);
    // Left, (2, 0, 0) * 0.5 plus the ambient blue of 0.25 is FF, 00, 40. Right, (0, 1, 0) * 0.5
    // plus the same is 00, 80, 40.
    ExpectHalves(0xFF0040, 0x008040);
}

TEST_F(EffectFromText, TwoPassesBlendAndASecondTechniqueCanBeChosen) {
    ASSERT_EQ(Create(R"(
        float4 Red() : COLOR { return float4(1, 0, 0, 1); }
        float4 Blue() : COLOR { return float4(0, 0, 1, 0.25); }
        PixelShader red = compile ps_2_0 Red();
        technique both {
            pass under { AlphaBlendEnable = False; VertexShader = NULL; PixelShader = <red>; }
            pass over { AlphaBlendEnable = True; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; PixelShader = compile ps_2_0 Blue(); }
        }
        technique masked { pass { ColorWriteEnable = Green | Blue; PixelShader = compile ps_2_0 Blue(); } }
    )"),
              "");
    // Blue at alpha 0.25 over red leaves 0.75 of the red, BF, and 0.25 of blue, 40.
    ExpectHalves(0xBF0040, 0xBF0040);
    ASSERT_EQ(effect->SetTechnique("masked"), D3D_OK);
    // This technique does not enable blending. Were it still on from the other one, blue would be
    // 40 and not FF.
    ExpectHalves(0x0000FF, 0x0000FF);
}

TEST_F(EffectFromText, FixedFunctionStages) {
    ASSERT_EQ(Create(R"(
        texture entSkin1;
        dword mtlSkill1 = 0xFF000040;
        matrix shift = { 1, 0, 0, 0,  0, 1, 0, 0,  0.5, 0, 1, 0,  0, 0, 0, 1 };
        technique fixed { pass {
            Texture[0] = <entSkin1>; Texture[1] = NULL; MagFilter[0] = Point; AddressU[0] = Wrap;
            TextureTransformFlags[0] = Count2; TextureTransform[0] = <shift>;
            TextureFactor = <mtlSkill1>;
            ColorOp[0] = SelectArg1; ColorArg1[0] = Texture | Complement;
            ColorOp[1] = Add; ColorArg1[1] = Current; ColorArg2[1] = TFactor;
        } }
    )"),
              "");
    SetTexture("entSkin1", 0x00FFFF, 0xFF00FF);
    // The transform adds 0.5 to u: the left half shows the right texel, and the right half, at
    // 0.75 + 0.5 = 1.25, wraps to the left one. Their complements are 00FF00 and FF0000, and the
    // second stage adds 40 of blue from the texture factor.
    ExpectHalves(0x00FF40, 0xFF0040);
}

TEST_F(EffectFromText, MaterialAndLightStates) {
    ASSERT_EQ(Create(R"(technique lit { pass {
        Lighting = true; Ambient = float4(1, 0.5, 0, 1); MaterialAmbient = {1, 1, 1, 1}; MaterialEmissive = {0, 0, 0.25, 0};
        LightType[0] = Directional; LightDirection[0] = {0, 0, 1}; LightAmbient[0] = {0, 0.25, 0, 0}; LightEnable[0] = true;
    } })"),
              "");
    // The global ambient (1, 0.5, 0), the light's ambient (0, 0.25, 0) and the emissive (0, 0,
    // 0.25) add up to (1, 0.75, 0.25).
    ExpectHalves(0xFFBF40, 0xFFBF40);
}

TEST_F(EffectFromText, AssemblyWithConstants) {
    // The assembly holds a comment with an apostrophe, which must not be taken for the start of a
    // quotation.
    ASSERT_EQ(Create(R"(
        float4 tint = {0, 0.5, 0, 0};
        texture entSkin1;
        sampler skin = sampler_state { Texture = (entSkin1); MagFilter = Point; };
        technique t { pass {
            Sampler[0] = <skin>;
            PixelShaderConstant[0] = <tint>; PixelShaderConstant[1] = {0, 0, 0.25, 0};
            PixelShader = asm {
                ps.1.1
                tex t0          ; it's the skin
                add r0, 1-t0, c0
                add r0.rgb, r0, c1
            };
        } }
    )"),
              "");
    SetTexture("entSkin1", 0x00FFFF, 0xFFFFFF);
    // 1 - t0 turns the texels into FF0000 and 000000; c0 adds 80 of green and c1 adds 40 of blue.
    ExpectHalves(0xFF8040, 0x008040);
}

TEST_F(EffectFromText, AssemblyTakesAMatrixAndSeveralRegisters) {
    // The matrix fills c2 to c5, and the eight numbers fill c6 and c7. As m4x4 takes dot products
    // with its registers, each has to hold a column of the matrix for the shift to reach x.
    ASSERT_EQ(Create(R"(
        matrix matWorldViewProj;
        technique t { pass {
            VertexShaderConstant[2] = <matWorldViewProj>;
            VertexShaderConstant[6] = { 1, 0, 0, 1,  0, 0, 0.5, 0 };
            VertexShader = asm {
                vs_1_1
                dcl_position v0
                m4x4 oPos, v0, c2
                mov r0, c6
                add oD0, r0, c7
            };
        } }
    )"),
              "");
    D3DXMATRIX matrix;
    effect->SetMatrix("matWorldViewProj", D3DXMatrixTranslation(&matrix, 1, 0, 0));
    ExpectHalves(0x000000, 0xFF0080);
}

TEST_F(EffectFromText, PostProcessSharesItsParameter) {
    ASSERT_EQ(Create("shared float strength = 0; technique t { pass {} }"), "");
    // Holds the first effect while Create puts the second one in its place; both use the same
    // pool.
    const ComPtr<ID3DXEffect> other = effect;
    ASSERT_EQ(Create(R"(
        shared float strength;
        Texture TargetMap;
        sampler2D scene : register(s1) = sampler_state { texture = <TargetMap>; magfilter = point; };
        float4 MirrorAndInvert(float2 uv : TEXCOORD0) : COLOR { return strength - tex2D(scene, float2(1 - uv.x, uv.y)); }
        technique post { pass { PixelShader = compile ps_2_0 MirrorAndInvert(); } }
    )"),
              "");
    // Set through the first effect and read by the second. Were it not shared, strength would stay
    // 0 and the picture black.
    other->SetFloat("strength", 1);
    SetTexture("TargetMap", 0xFF0000, 0x0000FF);
    // The sampling is mirrored: the left half takes 0000FF and inverts it to FFFF00, the right
    // half takes FF0000 and gives 00FFFF.
    ExpectHalves(0xFFFF00, 0x00FFFF);
}

TEST_F(EffectFromText, IncludesAndMacros) {
    ASSERT_EQ(Create("#include <green>\r\n#include <unknown>\r\n#define TECHNIQUE(f) \\\r\n technique t { pass { "
                     "PixelShader = compile ps_2_0 f(); } }\r\n"
                     "float4 Paint() : COLOR { return Green() + HALF / 2; }\r\nTECHNIQUE(Paint)"),
              "");
    // HALF comes from the included text: 0.5 / 2 = 0.25 added to (0, 0.5, 0) makes 40, BF, 40.
    ExpectHalves(0x40BF40, 0x40BF40);
}

TEST_F(EffectFromText, AnErrorNamesItsLine) {
    const std::string before = "#include <green>\n/* two\nlines */\n";
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"technique t { pass {\nCullMode = Sideways; } }", "(5)", "Sideways"},
        {"float4 f() : COLOR {\n\nreturn nope; }\ntechnique t { pass { PixelShader = compile ps_2_0 f(); } }", "(6)",
         "nope"},
        {"technique t { pass {\nPixelShader = compile ps_2_0 Missing(); } }", "(5)", "Missing"},
        {"technique t { pass { PixelShader = asm {\nps_1_1\nfrobnicate r0\n}; } }", "(6)", "error"},
        {"\n#error stop here", "(5)", "stop here"},
        {"#include <broken>", "broken(2)", "values"},
        {"#include <itself>", "", "itself"},
    };
    for (const auto& [text, place, word] : cases) {
        const std::string error = Create(before + text);
        // An empty place matches the start of any message, so the text that includes itself is
        // judged by the word alone.
        EXPECT_TRUE(error.starts_with(place) && error.find(word) != std::string::npos) << text << "\ngave: " << error;
        EXPECT_FALSE(effect);
    }
}

}  // namespace
}  // namespace tesmar
