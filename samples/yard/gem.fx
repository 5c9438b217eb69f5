// The gems' look: the skin tinted toward a colour that pulses with time, and a bright rim where the surface turns
// away from the viewer.
float4x4 matWorldViewProj;
float4x4 matWorld;
float4 vecViewPos;
float4 vecTime;
texture entSkin1;

sampler skin = sampler_state { Texture = <entSkin1>; MinFilter = Linear; MagFilter = Linear; };

struct Shaded {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float3 toward_eye : TEXCOORD2;
};

Shaded Place(float4 position : POSITION, float3 normal : NORMAL, float2 uv : TEXCOORD0) {
    Shaded out_;
    out_.position = mul(position, matWorldViewProj);
    out_.uv = uv;
    out_.normal = mul(normal, (float3x3)matWorld);
    out_.toward_eye = vecViewPos.xyz - mul(position, matWorld).xyz;
    return out_;
}

float4 Glow(Shaded in_) : COLOR {
    float3 normal = normalize(in_.normal);
    float facing = saturate(dot(normal, normalize(in_.toward_eye)));
    float rim = pow(1 - facing, 2);
    float pulse = 0.5 + 0.5 * sin(vecTime.w * 0.15);
    float3 base = tex2D(skin, in_.uv).rgb * (0.55 + 0.45 * facing);
    float3 glow = lerp(float3(0.1, 0.9, 0.8), float3(0.6, 1.0, 0.4), pulse);
    return float4(base + glow * (rim * 1.2 + 0.15 * pulse), 1);
}

technique gem {
    pass one {
        VertexShader = compile vs_2_0 Place();
        PixelShader = compile ps_2_0 Glow();
    }
}
