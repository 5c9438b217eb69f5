/*
 * Puts text through the effect parser and then uses whichever result comes back. A parsed
 * description goes on to the writer, while an error has its line looked up in the line map.
 * Marking, unmarking and the lookup share one LineMap, because the lookup depends on what was
 * recorded for this very text.
 */
#include "fuzz.h"
#include "platform/effect/line_map.h"
#include "platform/effect/parser.h"
#include "platform/effect/writer.h"

namespace tesmar {

std::vector<Bytes> FuzzSeeds() {
    const ByteSpan text = AsBytes(R"(
        static const int n = 2 * (1 + 0x1);
        struct S { float a : A; int2 b[2]; }; typedef S T[2];
        T t = 1; shared matrix<float, 2, 2> m : register(c0) < string s = "a" "b"; bool on = true; > = {1, -2, .3f, n};
        float2 list[] = { float2(1, 2), (float2)3 };
        texture skin; sampler2D s = sampler_state { Texture = <skin>; AddressU = Clamp; BorderColor = {1, 0, 0, 1}; };
        #pragma pack_matrix(row_major)
        float4 f(float2 uv : TEXCOORD0) : COLOR { return tex2D(s, uv); }
        PixelShader p = compile ps_2_0 f();
        technique a < int i = 1; > {
            pass one { PixelShader = (p); VertexShader = asm { vs_1_1 }; ColorArg1[1] = Texture | Complement; }
            pass { Sampler[0] = <s>; Texture[1] = NULL; VertexShaderConstant[4] = {1, 2, 3, 4, 5, 6, 7, 8}; }
        })");
    return {Bytes(text.begin(), text.end())};
}

void FuzzOne(ByteSpan input) {
    fx::LineMap lines;
    // The input counts as one file with no name, so an error line has a single source to go back
    // to.
    const auto parsed = fx::Parse(lines.Unmark(lines.Mark(AsText(input), "")));
    if (const auto* effect = std::get_if<fx::Description>(&parsed)) {
        fx::Write(*effect);
    } else {
        lines.Origin(std::get<fx::Error>(parsed).line);
    }
}

}  // namespace tesmar
