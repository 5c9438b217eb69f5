// The shader constants that the engine fills in, under the names by which an effect declares them.
#pragma once

namespace tesmar {

/// A D3DXHANDLE; null for what the effect does not declare.
using EffectHandle = const char*;

// Scripts and plugins see these handles inside a MATERIAL, so their order is fixed.
// clang-format off
#define TESMAR_EFFECT_CONSTANTS(X) \
    X(matWorldView) X(matWorldViewProj) X(matWorldInv) X(matViewInv) X(matMtl) X(matWorld) X(matView) X(matProj) \
    X(matViewProj) X(matTexture) X(matEffect) \
    X(vecViewPort) X(vecViewPos) X(vecViewDir) X(vecPortal) X(vecPNormal) X(vecLight) X(vecFog) X(vecTime) \
    X(vecCycle) X(vecColor) X(vecAmbient) X(vecDiffuse) X(vecEmissive) X(vecSpecular) \
    X(mtlSkill1) X(mtlSkill2) X(mtlSkill3) X(mtlSkill4) X(mtlSkill5) X(mtlSkill6) X(mtlSkill7) X(mtlSkill8) \
    X(vecSkill1) X(vecSkill5) X(vecSkill9) X(vecSkill13) X(vecSkill17) \
    X(entSkill41) X(entSkill42) X(entSkill43) X(entSkill44) X(vecSkill41) X(vecSkill45) \
    X(vecSunDir) X(vecSunColor) X(vecSunPos) X(vecFogColor) \
    X(vecLightDir) X(vecLightColor) X(vecLightPos) X(vecLightViewPos) \
    X(entSkin1) X(entSkin2) X(entSkin3) X(entSkin4) X(mtlSkin1) X(mtlSkin2) X(mtlSkin3) X(mtlSkin4) \
    X(TargetMap) X(StencilMap) X(LightMap) \
    X(fAlpha) X(fAlbedo) X(fAmbient) X(fPower) X(fLayer)
// clang-format on

struct EffectConstants {
#define TESMAR_DECLARE_HANDLE(name) EffectHandle name;
    TESMAR_EFFECT_CONSTANTS(TESMAR_DECLARE_HANDLE)
#undef TESMAR_DECLARE_HANDLE
};
static_assert(sizeof(EffectConstants) == 68 * sizeof(EffectHandle));

}  // namespace tesmar
