// Presets go through the cached setters, so applying one again costs no device call.
#include "gfx/state/presets.h"

#include <d3d9.h>

#include "core/objects/engine_vars.h"
#include "gfx/state/render_state.h"

namespace tesmar {
namespace {

/// Stage 0 reads its texture with the first coordinates, and no stage follows.
void UseOneTexture() {
    // This sets only the first arguments. The operations of stage 0 are left to each preset or its
    // caller.
    D3D_SetStage0Args(D3DTA_TEXTURE, D3DTA_TEXTURE);
    D3D_SetStageOps(1, D3DTOP_DISABLE, D3DTOP_DISABLE);
    D3D_SetTexCoordIndex(0, 0);
}

/// Colour and alpha come straight from the vertices or the material.
void UseNoTexture() {
    D3D_SetStage0Args(D3DTA_DIFFUSE, D3DTA_DIFFUSE);
    D3D_SetStageOps(0, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
    D3D_SetStageOps(1, D3DTOP_DISABLE, D3DTOP_DISABLE);
}

/// No fog, no alpha test and no culling.
void DrawEveryPixel() {
    D3D_SetFog(kNoFog);
    D3D_SetAlphaTest(false);
    D3D_SetCullMode(false);
}

}  // namespace

// Builds on the terrain preset and must call it first, since that one disables stage 1 and sets
// the coordinates of stage 0.
void D3D_StateSolid() {
    D3D_StateTerrain();
    D3D_SetStageOps(0, D3DTOP_MODULATE, D3DTOP_SELECTARG1);
    // Stage 1 is still disabled here, but is made ready to read the second coordinates, so a
    // caller who wants a second texture only has to set its operations and bind it.
    D3D_SetTexCoordIndex(1, 1);
    D3D_SetTextureAddress(1, AddressMode::Wrap);
    D3D_DisableStage(2);
    D3D_SetBlendMode(BlendMode::Opaque, DepthMode::TestAndWrite);
    DrawEveryPixel();
    // Format 0 makes no device call. It only empties the cache entry, so the next real format is
    // sent even if it equals the last one.
    D3D_SetFVF(0);
}

void D3D_StateTerrain() {
    UseOneTexture();
    D3D_SetTextureAddress(0, AddressMode::Wrap);
    D3D_SetMipFilter(ev::d3d_mipmapping, ev::mip_flat);
    D3D_SetMultisample(true);
    D3D_SetColorVertex(false);
}

void D3D_StateTerrainChunked() {
    UseOneTexture();
    D3D_SetMipFilter(ev::d3d_mipmapping, ev::mip_sprites);
    D3D_SetMultisample(true);
    D3D_SetColorVertex(false);
    D3D_SetFVF(0);
}

void D3D_StateSprite() {
    UseOneTexture();
    // Doubling makes a diffuse colour of 0.5 show the texture unchanged. `D3D_SetStageOps` falls
    // back to a plain product where the device can't double.
    D3D_SetStageOps(0, D3DTOP_MODULATE2X, D3DTOP_SELECTARG1);
    D3D_SetTextureAddress(0, AddressMode::Wrap);
    D3D_SetTextureAddress(1, AddressMode::Wrap);
    DrawEveryPixel();
    D3D_SetMultisample(true);
    D3D_SetFVF(0);
}

void D3D_StateShadowVolume() {
    UseNoTexture();
    // Depth is not written, so the volumes can't hide each other or what is drawn later.
    D3D_SetBlendMode(BlendMode::NoColor, DepthMode::TestOnly);
    DrawEveryPixel();
    D3D_SetColorVertex(false);
    D3D_SetFVF(0);
}

void D3D_StateStencilShade() {
    UseNoTexture();
    D3D_SetBlendMode(BlendMode::Translucent, DepthMode::Off);
    DrawEveryPixel();
    D3D_SetColorVertex(false);
}

void D3D_StateParticles() {
    UseOneTexture();
    D3D_SetStageOps(0, D3DTOP_MODULATE, D3DTOP_SELECTARG1);
    D3D_SetFilter(true);
    // Clamping keeps filtering from pulling in texels of the opposite edge.
    D3D_SetTextureAddress(0, AddressMode::Clamp);
    D3D_SetBlendMode(BlendMode::Opaque, DepthMode::TestAndWrite);
    DrawEveryPixel();
    D3D_SetMultisample(true);
    D3D_SetFVF(0);
}

// Turns vertex colours off again, which `D3D_StateParticles` neither sets nor clears.
void D3D_StateParticlesEnd() {
    D3D_SetColorVertex(false);
    D3D_SetFVF(0);
}

void D3D_State2D() {
    UseOneTexture();
    D3D_SetStageOps(0, D3DTOP_MODULATE, D3DTOP_SELECTARG1);
    D3D_SetTextureAddress(0, AddressMode::Clamp);
    DrawEveryPixel();
    D3D_SetMultisample(false);
    D3D_SetColorVertex(false);
    D3D_SetFVF(0);
}

void D3D_StateDebugLines() {
    D3D_SetTexCoordIndex(0, 0);
    // The second argument of stage 0 stays the diffuse colour from `D3D_InitRenderStates`, so this
    // ignores whatever texture is bound.
    D3D_SetStageOps(0, D3DTOP_SELECTARG2, D3DTOP_DISABLE);
    D3D_SetBlendMode(BlendMode::Opaque, DepthMode::TestOnly);
    D3D_SetAlphaTest(false);
    D3D_SetFog(kNoFog);
}

}  // namespace tesmar
