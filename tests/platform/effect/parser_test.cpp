#include "platform/effect/parser.h"

#include <gtest/gtest.h>

namespace tesmar::fx {
namespace {

TEST(EffectParser, EvaluatesInitialValues) {
    const std::pair<std::string, Numbers> cases[] = {
        {"float x = -1.5e-1f + 2 * (3 - 1);", {3.85}},
        {"float x = 7 / 2;", {3}},
        {"float x = (float)7 / 2;", {3.5}},
        {"int x = 0x10 | 3;", {19}},
        {"float3 x = .5;", {0.5, 0.5, 0.5}},
        {"float4 x = float4(float2(1, 2) * 2, 5, true);", {2, 4, 5, 1}},
        {"static const int n = 2; float x[n] = {n, n + 1,};", {2, 3}},
        {"float2 x[] = {{1, 2}, {3, 4}};", {1, 2, 3, 4}},
        {"struct S { float a; int2 b; }; typedef S T; T x = {1, 2, 3};", {1, 2, 3}},
        {"static float3 d = normalize(float3(1, 2, 3)), e = 4; vector<float, 3> x = e;", {4, 4, 4}},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = Parse(text + " technique t {}");
        ASSERT_TRUE(std::holds_alternative<Description>(parsed)) << text << ": " << std::get<Error>(parsed).message;
        const auto& parameters = std::get<Description>(parsed).parameters;
        ASSERT_EQ(parameters.size(), 1u) << text;
        EXPECT_EQ(parameters[0].numbers, expected) << text;
    }
}

TEST(EffectParser, RefusesWhatItCannotBuildAndNamesTheLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"flaot x;", "'flaot' is not a type"},
        {"float x; float x;", "'x' is declared twice"},
        {"float3 x = {1, 2};", "expected 3 values but found 2"},
        {"float x = sin(1);", "'sin' is not a constant that can stand here"},
        {"float4 x[9999];", "the array's size is out of range"},
        {"texture t[2];", "a parameter cannot have the type of 't'"},
        {"float x = " + std::string(500, '('), "the expression is nested too deeply"},
        {"float4 f() { return 1;", "unexpected end of the effect"},
        {"sampler s = sampler_state { ZEnable = true; };", "'ZEnable' is not a state of a sampler"},
        {"technique t { pass { SrcBlend = Modulate; } }", "'Modulate' is not a constant that can stand here"},
        {"technique t { pass { ColorOp[8] = Add; } }", "expected a number from 0 to 7"},
        {"float f; technique t { pass { AlphaRef = <f>; } }", "'f' is not a parameter of the type that AlphaRef takes"},
        {"technique t { pass { PixelShader = compile vs_2_0 f(); } }",
         "'vs_2_0' is not a profile for this kind of shader"},
        {"float x;", "the effect has no technique"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = Parse("\n\n" + text);
        ASSERT_TRUE(std::holds_alternative<Error>(parsed)) << text;
        EXPECT_EQ(std::get<Error>(parsed).message, message);
        EXPECT_EQ(std::get<Error>(parsed).line, 3) << text;
    }
}

}  // namespace
}  // namespace tesmar::fx
