// The render-state cache. Each setter remembers what it last told the device and skips a call that would repeat it.
//
// Whatever else sets these states (a script with `pd3ddev`, an effect that does not restore them, a reset) leaves the
// cache stale, which is why every view starts with `D3D_InitRenderStates`. All functions need the device to exist.
// Operations and arguments of texture stages are Direct3D's own D3DTOP_ and D3DTA_ values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/var.h"

struct IDirect3DBaseTexture9;

namespace tesmar {

struct BMAP;

enum class BlendMode {
    Opaque = 0,
    Unchanged = 1,    ///< leaves the device as it is, and makes the next other mode set its factors again
    Translucent = 2,  ///< source alpha, inverse source alpha
    Additive = 3,     ///< source alpha, one
    Multiply = 4,
    NoColor = 9,  ///< writes depth and stencil only
};

enum class DepthMode { Off, TestAndWrite, TestOnly };
enum class AddressMode { Clamp, Wrap, Border };

/// Laid out as D3DCOLORVALUE.
struct ColorValue {
    float r, g, b, a;

    bool operator==(const ColorValue&) const = default;
};

/// Laid out as D3DMATERIAL9.
struct DeviceMaterial {
    ColorValue diffuse, ambient, specular, emissive;
    float power;

    bool operator==(const DeviceMaterial&) const = default;
};

/// For `D3D_SetStageOps`: leave this operation as it is.
inline constexpr uint32_t kKeepOp = 0x7FFFFFFF;

/// For `D3D_SetFog`; any negative colour will do.
inline constexpr int32_t kNoFog = -1;

/// Gives the device the engine's default states and forgets the cache.
void D3D_InitRenderStates();

/// Also forgets what was learnt about the device and how often it was warned about; for a new run of the engine.
void D3D_ResetStateCache();

/// Distances from the eye; the view's near clip distance is included.
struct FogRange {
    float start, end;
};

/// The effect constants `vecTime` and `vecFog` as `View_InitRenderStates` last computed them.
struct ViewVectors {
    std::array<float, 4> time, fog;
};

/// The default states, then those that hold for a whole view: dithering, the alpha reference and the fog range (nothing
/// when no view is current).
void View_InitRenderStates(std::optional<FogRange> fog);
const ViewVectors& View_Vectors();

/// Stages 0 to 3. The texture that is being rendered into is refused, and the stage gets none.
void D3D_SetTexture(int stage, IDirect3DBaseTexture9* texture);

/// Takes a texture that is about to be released or rendered into off every stage.
void D3D_UnbindTexture(IDirect3DBaseTexture9* texture);

/// Sets the vertex format. 0 only forgets the cached one: pass it after a mesh has set its own.
void D3D_SetFVF(uint32_t format);

void D3D_SetMultisample(bool on);
void D3D_SetBlendMode(BlendMode blend, DepthMode depth);

/// Blending for an entity's flags: depth is written only with OVERLAY, and BRIGHT adds at an `alpha` of 255.
void D3D_SetBlendForFlags(uint32_t entity_flags, int alpha);

void D3D_SetAlphaTest(bool on);

/// Which faces `D3D_SetCullMode(true)` culls from now on; a view sets it.
void D3D_SetCullWinding(bool counter_clockwise);
void D3D_SetCullMode(bool on);

/// The ambient light, 0x00RRGGBB.
void D3D_SetAmbient(uint32_t color);
uint32_t D3D_Ambient();

void D3D_SetTextureAddress(int stage, AddressMode mode);
void D3D_SetStage0Args(uint32_t color_argument, uint32_t alpha_argument);
void D3D_SetTexCoordIndex(int stage, uint32_t index);

/// An operation that the device lacks is replaced by the nearest one it has.
void D3D_SetStageOps(int stage, uint32_t color_op, uint32_t alpha_op);

/// Fog of the colour 0x00RRGGBB, or none.
void D3D_SetFog(int32_t color);

/// The fog colour last set, or kNoFog.
int32_t D3D_Fog();

void D3D_SetMaterial(const DeviceMaterial& material);

/// Whether diffuse and emissive colour come from the vertices or from the material.
void D3D_SetColorVertex(bool on);

/// Off: point sampling on stage 0. On: linear or, with `D3D_ANISOTROPY`, anisotropic filtering on all stages.
void D3D_SetFilter(bool on);

/// Quality as in `D3D_MIPMAPPING`; a level-of-detail factor above 1 sharpens, one below blurs.
void D3D_SetMipFilter(var quality, var lod_factor);

/// Shifts stage 0's coordinates by (u, v) texels of the bitmap, through `matTexture`. Null switches that off.
void D3D_SetTextureTransform(const BMAP* bitmap, float u = 0, float v = 0);

/// No operation, no texture, and the stage's own coordinate set.
void D3D_DisableStage(int stage);

/// Stage 0 reads coordinate set 0; stages 1 and 2 are disabled.
void D3D_ResetUpperStages();

/// Stage 0 reads coordinate set 0, stage 1 set 1.
void D3D_TexCoordIndex01();

/// Takes the textures off stages 0 and 1, whatever the cache believes. Does nothing without a device.
void D3D_ClearTextures();

/// Has the device validate the present stages, until it has once accepted them. Each refusal gives up one optional
/// feature for the rest of the run.
void D3D_Validate();

}  // namespace tesmar
