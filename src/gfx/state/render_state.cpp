// Every change reaches the device through `D3D_GetDevice`, which first draws the triangles that were queued under the
// old states. An empty cache entry means that the device's value is not known.
#include "gfx/state/render_state.h"

#include <d3d9.h>

#include <algorithm>
#include <bit>
#include <utility>

#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/render_target.h"
#include "gfx/device/caps.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/state/object_flags.h"

namespace tesmar {
namespace {

// Sits between the renderer and the device's states, and passes on only what differs from the
// cache. `D3D_InitRenderStates` writes a known base directly to the device and then empties the
// cache; from there on the setters compare, store and send. Code that changes one of these states
// past the setters leaves the cache wrong, and a later setter may then skip a call that is needed.
// What must outlast a new base, such as the winding and the results of device tests, is kept
// beside the cache in `state`.
static_assert(sizeof(DeviceMaterial) == sizeof(D3DMATERIAL9));

constexpr int kStages = 4;

struct StageCache {
    IDirect3DBaseTexture9* texture = nullptr;
    std::optional<uint32_t> color_op, alpha_op, coordinate_set;
    std::optional<AddressMode> address;
};

// The plain fields have no value for unknown. Their initial values for textures, ambient, vertex
// colour and texture transform are the ones that `D3D_InitRenderStates` writes to the device, so
// the two must be changed together. A vertex format of 0 stands for none known.
struct StateCache {
    StageCache stages[kStages];
    uint32_t vertex_format = 0;
    uint32_t ambient = 0;
    bool color_vertex = false;
    bool texture_transform = false;
    std::optional<bool> multisample, alpha_test, filter;
    std::optional<BlendMode> blend;
    std::optional<DepthMode> depth;
    std::optional<D3DCULL> cull;
    std::optional<uint32_t> color_argument, alpha_argument;
    std::optional<int32_t> fog_color;
    std::optional<DeviceMaterial> material;
    std::optional<var> mip_quality, lod_factor;
};

struct RenderState {
    StateCache cache;
    D3DCULL winding = D3DCULL_CW;
    ViewVectors view_vectors = {};
    std::optional<bool> can_modulate_alpha;
    bool validating = true;
    int render_target_warnings_left = 2;
};
RenderState state;
// Stays valid through `D3D_ResetStateCache`, which assigns to `state` in place.
StateCache& cache = state.cache;

/// Stores the value and tells whether it is news.
template <typename Cached, typename Value>
bool Changes(Cached& cached, const Value& value) {
    // An empty entry differs from every value, so the first call after a clear always reaches the
    // device.
    if (cached == value) return false;
    cached = value;
    return true;
}

void SetState(D3DRENDERSTATETYPE name, DWORD value) { D3D_GetDevice()->SetRenderState(name, value); }

void SetStageState(int stage, D3DTEXTURESTAGESTATETYPE name, DWORD value) {
    D3D_GetDevice()->SetTextureStageState(stage, name, value);
}

void SetSampler(int stage, D3DSAMPLERSTATETYPE name, DWORD value) {
    D3D_GetDevice()->SetSamplerState(stage, name, value);
}

void SetAllSamplers(D3DSAMPLERSTATETYPE name, DWORD value) {
    for (int stage = 0; stage < kStages; ++stage) SetSampler(stage, name, value);
}

DWORD FloatBits(float value) { return std::bit_cast<DWORD>(value); }

bool UsesAnisotropy() { return D3D_HasCap(kCapAnisotropy) && ev::d3d_anisotropy != 0; }

void SetBlendFactors(D3DBLEND source, D3DBLEND destination) {
    SetState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetState(D3DRS_SRCBLEND, source);
    SetState(D3DRS_DESTBLEND, destination);
}

void ApplyBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque: return SetState(D3DRS_ALPHABLENDENABLE, FALSE);
        // The cache still records this mode, so the next real mode is sent again even if it is the
        // one in force before.
        case BlendMode::Unchanged: return;
        case BlendMode::Translucent: return SetBlendFactors(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        case BlendMode::Additive: return SetBlendFactors(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        case BlendMode::Multiply:
            return SetBlendFactors(D3D_HasCap(kCapAdditiveOps) ? D3DBLEND_DESTCOLOR : D3DBLEND_INVDESTCOLOR,
                                   D3DBLEND_ZERO);
        // The source counts 0 and the target 1, so the picture keeps its colour while the depth
        // and stencil tests still run.
        case BlendMode::NoColor: return SetBlendFactors(D3DBLEND_ZERO, D3DBLEND_ONE);
    }
}

/// No capability bit tells whether alpha can be modulated, so the first time it is tried.
void ApplyAlphaOp(int stage, uint32_t op) {
    // The answer is kept outside the cache and is asked for again only after
    // `D3D_ResetStateCache`. Only the error about alpha operations counts as a no, because
    // validation can fail for other states too.
    if (op == D3DTOP_MODULATE && !state.can_modulate_alpha) {
        SetStageState(stage, D3DTSS_ALPHAOP, op);
        DWORD passes = 0;
        state.can_modulate_alpha = D3D_GetDevice()->ValidateDevice(&passes) != D3DERR_UNSUPPORTEDALPHAOPERATION;
    }
    // The second argument is the diffuse alpha on stage 0 and the previous stage's result above
    // it. The cache keeps the operation that was asked for, so asking again costs nothing.
    if (op == D3DTOP_MODULATE && !*state.can_modulate_alpha) op = D3DTOP_SELECTARG2;
    SetStageState(stage, D3DTSS_ALPHAOP, op);
}

// Each level falls through to the next if the device lacks the feature: quality 3 gives linear, or
// point without linear mip filtering. Quality 2 gives point, and 0.5 gives none, which turns
// mipmaps off.
D3DTEXTUREFILTERTYPE MipFilterFor(var quality) {
    if (quality >= Var_FromInt(4) && UsesAnisotropy()) return D3DTEXF_ANISOTROPIC;
    if (quality >= Var_FromInt(3) && D3D_HasCap(kCapLinearMipFilter)) return D3DTEXF_LINEAR;
    return quality < kVarOne ? D3DTEXF_NONE : D3DTEXF_POINT;
}

/// The factors f and 1 / f give opposite biases.
float LodBiasFor(var lod_factor) {
    const float factor = Var_ToFloat(lod_factor);
    // A factor of 2 gives a bias of -1, and 0.5 gives 1 / 0.5 - 1 = 1. The lower bound of 0.1
    // limits the bias to 9 and keeps a factor of 0 from dividing by zero.
    return factor >= 1 ? 1 - factor : 1 / std::max(factor, 0.1f) - 1;
}

void InitStage(int stage) {
    SetSampler(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    SetSampler(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    SetSampler(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    SetSampler(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);

    // No setter here changes the second arguments later, so presets can rely on them: a product on
    // stage 0 is always one with the diffuse colour.
    const DWORD second_argument = stage == 0 ? D3DTA_DIFFUSE : D3DTA_CURRENT;
    const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> defaults[] = {
        {D3DTSS_BUMPENVMAT00, FloatBits(1)},
        {D3DTSS_BUMPENVMAT01, FloatBits(0)},
        {D3DTSS_BUMPENVMAT10, FloatBits(0)},
        {D3DTSS_BUMPENVMAT11, FloatBits(1)},
        {D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
        {D3DTSS_COLORARG2, second_argument},
        {D3DTSS_ALPHAARG2, second_argument},
        {D3DTSS_TEXCOORDINDEX, stage < 3 ? stage : 0},  // a mesh vertex has three sets
    };
    for (const auto& [name, value] : defaults) SetStageState(stage, name, value);
    D3D_GetDevice()->SetTexture(stage, nullptr);
}

/// Gives up the first optional feature that is still in use; false if there is none.
bool DropFeature() {
    uint32_t& flags = D3D_Caps().flags;
    // Features go in this order, one per call, and those the device lacks are passed over. The
    // last two bits go together.
    for (const uint32_t feature :
         {uint32_t{kCapAnisotropy}, uint32_t{kCapLinearMipFilter}, kCapAdditiveOps | kCapSignedAdd}) {
        if (!(flags & feature)) continue;
        flags &= ~feature;
        // Choose the filters anew, without that feature.
        if (const auto filter = std::exchange(cache.filter, std::nullopt)) D3D_SetFilter(*filter);
        // Only `D3D_SetMipFilter` fills these two entries, and it fills both, so a known quality
        // means a known factor. The factor is unchanged, so only the filter is sent again.
        if (const auto quality = std::exchange(cache.mip_quality, std::nullopt)) {
            D3D_SetMipFilter(*quality, *cache.lod_factor);
        }
        return true;
    }
    return false;
}

}  // namespace

void D3D_InitRenderStates() {
    constexpr std::pair<D3DRENDERSTATETYPE, DWORD> kDefaults[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZWRITEENABLE, FALSE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_FOGENABLE, FALSE},
        {D3DRS_LASTPIXEL, TRUE},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRS_ALPHAREF, 7},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_SPECULARENABLE, TRUE},
        {D3DRS_LOCALVIEWER, FALSE},
        {D3DRS_NORMALIZENORMALS, TRUE},
        {D3DRS_AMBIENT, 0},
        {D3DRS_COLORVERTEX, FALSE},
        {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
    };
    for (const auto& [name, value] : kDefaults) SetState(name, value);
    for (int stage = 0; stage < kStages; ++stage) InitStage(stage);
    // This must come before the cache is emptied. It sends the disabling call only if the cache
    // says that a transform is on; an emptied cache would say off, and the device would keep the
    // old transform.
    D3D_SetTextureTransform(nullptr);
    cache = {};
    // Comes after the clearing, so it is both sent and remembered.
    D3D_SetMultisample(false);
}

// Makes no device call. It also forgets the winding, the view vectors and the device tests, so
// `D3D_InitRenderStates` has to follow before the plain cache fields are true again.
void D3D_ResetStateCache() { state = {}; }

void View_InitRenderStates(std::optional<FogRange> fog) {
    D3D_InitRenderStates();
    D3D_SetStage0Args(D3DTA_TEXTURE, D3DTA_TEXTURE);
    D3D_SetTextureAddress(0, AddressMode::Wrap);
    D3D_SetMipFilter(0, kVarOne);
    SetState(D3DRS_DITHERENABLE, ev::d3d_dither > 0);
    // Replaces the default of 7 from `D3D_InitRenderStates`, so it has to come after that call.
    SetState(D3DRS_ALPHAREF, Var_ToInt(ev::d3d_alpharef));

    const var* time_step = EngVar_Records()[ev_index::time_step].values;
    state.view_vectors.time = {Var_ToFloat(time_step[0]), static_cast<float>(time_step[1]),
                               static_cast<float>(time_step[2]), Var_ToFloat(ev::total_ticks)};

    SetState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    SetState(D3DRS_FOGVERTEXMODE, fog ? D3DFOG_LINEAR : D3DFOG_NONE);
    if (!fog) return;
    // If start and end are equal, the smallest step of a `var` stands in, so the division below
    // stays finite. A range from 100 to 600 gives 1 / 500 = 0.002.
    const float depth = fog->end != fog->start ? fog->end - fog->start : Var_ToFloat(1);
    state.view_vectors.fog = {fog->start, fog->end, 1 / depth, 1};
    SetState(D3DRS_RANGEFOGENABLE, TRUE);
    SetState(D3DRS_FOGSTART, FloatBits(fog->start));
    SetState(D3DRS_FOGEND, FloatBits(fog->end));
}

const ViewVectors& View_Vectors() { return state.view_vectors; }

void D3D_SetTexture(int stage, IDirect3DBaseTexture9* texture) {
    // A texture can't be read while it is being drawn to, so the stage gets none instead. The log
    // is told at most twice until the next `D3D_ResetStateCache`.
    if (texture && texture == D3D_RenderTargetTexture()) {
        if (state.render_target_warnings_left > 0) {
            --state.render_target_warnings_left;
            Diag_Printf("\nRendertarget used for texture!");
        }
        texture = nullptr;
    }
    if (Changes(cache.stages[stage].texture, texture)) D3D_GetDevice()->SetTexture(stage, texture);
}

// The device holds a reference to each bound texture, so one that is to be freed must leave every
// stage first.
void D3D_UnbindTexture(IDirect3DBaseTexture9* texture) {
    for (int stage = 0; stage < kStages; ++stage) {
        if (cache.stages[stage].texture == texture) D3D_SetTexture(stage, nullptr);
    }
}

void D3D_SetFVF(uint32_t format) {
    // Format 0 is stored but not sent, which forces the next real format through.
    if (Changes(cache.vertex_format, format) && format != 0) D3D_GetDevice()->SetFVF(format);
}

void D3D_SetMultisample(bool on) {
    if (Changes(cache.multisample, on)) SetState(D3DRS_MULTISAMPLEANTIALIAS, on);
}

void D3D_SetBlendMode(BlendMode blend, DepthMode depth) {
    // Blending and depth are compared separately, so a change of one doesn't send the other.
    if (Changes(cache.blend, blend)) ApplyBlend(blend);
    if (!Changes(cache.depth, depth)) return;
    SetState(D3DRS_ZENABLE, depth != DepthMode::Off);
    SetState(D3DRS_ZWRITEENABLE, depth == DepthMode::TestAndWrite);
}

void D3D_SetBlendForFlags(uint32_t entity_flags, int alpha) {
    // A bright entity adds its light only at full alpha; at 254 it is blended as translucent.
    const bool additive = (entity_flags & kObjectBright) && alpha == 255;
    D3D_SetBlendMode(additive ? BlendMode::Additive : BlendMode::Translucent,
                     (entity_flags & kObjectOverlay) ? DepthMode::TestAndWrite : DepthMode::TestOnly);
}

void D3D_SetAlphaTest(bool on) {
    if (Changes(cache.alpha_test, on)) SetState(D3DRS_ALPHATESTENABLE, on);
}

// Takes effect at the next `D3D_SetCullMode(true)`. The cache holds the resulting direction rather
// than on or off, so that call notices the new winding.
void D3D_SetCullWinding(bool counter_clockwise) { state.winding = counter_clockwise ? D3DCULL_CCW : D3DCULL_CW; }

void D3D_SetCullMode(bool on) {
    const D3DCULL cull = on ? state.winding : D3DCULL_NONE;
    if (Changes(cache.cull, cull)) SetState(D3DRS_CULLMODE, cull);
}

void D3D_SetAmbient(uint32_t color) {
    if (Changes(cache.ambient, color)) SetState(D3DRS_AMBIENT, color);
}

uint32_t D3D_Ambient() { return cache.ambient; }

void D3D_SetTextureAddress(int stage, AddressMode mode) {
    if (!Changes(cache.stages[stage].address, mode)) return;
    const DWORD address = mode == AddressMode::Wrap     ? D3DTADDRESS_WRAP
                          : mode == AddressMode::Border ? D3DTADDRESS_BORDER
                                                        : D3DTADDRESS_CLAMP;
    SetSampler(stage, D3DSAMP_ADDRESSU, address);
    SetSampler(stage, D3DSAMP_ADDRESSV, address);
}

void D3D_SetStage0Args(uint32_t color_argument, uint32_t alpha_argument) {
    if (Changes(cache.color_argument, color_argument)) SetStageState(0, D3DTSS_COLORARG1, color_argument);
    if (Changes(cache.alpha_argument, alpha_argument)) SetStageState(0, D3DTSS_ALPHAARG1, alpha_argument);
}

void D3D_SetTexCoordIndex(int stage, uint32_t index) {
    if (Changes(cache.stages[stage].coordinate_set, index)) SetStageState(stage, D3DTSS_TEXCOORDINDEX, index);
}

void D3D_SetStageOps(int stage, uint32_t color_op, uint32_t alpha_op) {
    // Replaced before the comparison, so the cache holds what the device really got.
    if (color_op == D3DTOP_MODULATE2X && !D3D_HasCap(kCapModulate2x)) color_op = D3DTOP_MODULATE;
    StageCache& cached = cache.stages[stage];
    if (color_op != kKeepOp && Changes(cached.color_op, color_op)) SetStageState(stage, D3DTSS_COLOROP, color_op);
    if (alpha_op != kKeepOp && Changes(cached.alpha_op, alpha_op)) ApplyAlphaOp(stage, alpha_op);
}

void D3D_SetFog(int32_t color) {
    // Colours are signed here and negative ones mean no fog, so the top bit must be clear:
    // 0x00FF8000 turns fog on, 0xFF808080 turns it off. Raising lower values to `kNoFog` makes
    // them all one state.
    if (!Changes(cache.fog_color, std::max(color, kNoFog))) return;
    SetState(D3DRS_FOGENABLE, color >= 0);
    if (color >= 0) SetState(D3DRS_FOGCOLOR, color);
}

int32_t D3D_Fog() { return cache.fog_color.value_or(kNoFog); }

void D3D_SetMaterial(const DeviceMaterial& material) {
    if (Changes(cache.material, material))
        D3D_GetDevice()->SetMaterial(reinterpret_cast<const D3DMATERIAL9*>(&material));
}

void D3D_SetColorVertex(bool on) {
    if (!Changes(cache.color_vertex, on)) return;
    // Only the emissive and diffuse colours switch to the vertex; ambient and specular stay with
    // the material.
    SetState(D3DRS_EMISSIVEMATERIALSOURCE, on ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
    SetState(D3DRS_DIFFUSEMATERIALSOURCE, on ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
    SetState(D3DRS_COLORVERTEX, on);
}

void D3D_SetFilter(bool on) {
    if (!Changes(cache.filter, on)) return;
    if (!on) {
        // Turning the filter off affects stage 0 alone, while turning it on sets every stage.
        SetSampler(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        SetSampler(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        return;
    }
    const D3DTEXTUREFILTERTYPE filter = UsesAnisotropy() ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    SetAllSamplers(D3DSAMP_MINFILTER, filter);
    SetAllSamplers(D3DSAMP_MAGFILTER, filter);
    // Sent only when the filter is switched on, so a new `d3d_anisotropy` has no effect until the
    // cache entry changes or is emptied.
    if (UsesAnisotropy()) SetAllSamplers(D3DSAMP_MAXANISOTROPY, Var_ToInt(ev::d3d_anisotropy));
}

void D3D_SetMipFilter(var quality, var lod_factor) {
    if (Changes(cache.mip_quality, quality)) SetAllSamplers(D3DSAMP_MIPFILTER, MipFilterFor(quality));
    if (Changes(cache.lod_factor, lod_factor)) SetAllSamplers(D3DSAMP_MIPMAPLODBIAS, FloatBits(LodBiasFor(lod_factor)));
}

void D3D_SetTextureTransform(const BMAP* bitmap, float u, float v) {
    if (bitmap) {
        auto& matrix = *reinterpret_cast<D3DMATRIX*>(engine.matTexture);
        matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1;
        // Two-dimensional coordinates enter the matrix with 1 as their third part, so the third
        // row shifts them. The shift comes in texels: 64 on a texture 256 wide becomes 0.25. The
        // bound of 1 avoids dividing by a width of 0.
        matrix._31 = u / static_cast<float>(std::max(bitmap->texture_width, 1));
        matrix._32 = v / static_cast<float>(std::max(bitmap->texture_height, 1));
        D3D_GetDevice()->SetTransform(D3DTS_TEXTURE0, &matrix);
    }
    // Only the switch is cached. The matrix is sent on each call with a bitmap, since the shift
    // may differ every time.
    if (Changes(cache.texture_transform, bitmap != nullptr)) {
        SetStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, bitmap ? D3DTTFF_COUNT2 : D3DTTFF_DISABLE);
    }
}

void D3D_DisableStage(int stage) {
    D3D_SetStageOps(stage, D3DTOP_DISABLE, D3DTOP_DISABLE);
    D3D_SetTexCoordIndex(stage, stage);
    D3D_SetTexture(stage, nullptr);
}

void D3D_ResetUpperStages() {
    D3D_SetTexCoordIndex(0, 0);
    D3D_DisableStage(1);
    D3D_DisableStage(2);
}

void D3D_TexCoordIndex01() {
    D3D_SetTexCoordIndex(0, 0);
    D3D_SetTexCoordIndex(1, 1);
}

void D3D_ClearTextures() {
    IDirect3DDevice9* device = D3D_GetDevice();
    if (!device) return;
    for (const int stage : {0, 1}) {
        // Called without asking the cache, so textures that were bound past the setters go as
        // well. The cache is then set to match.
        device->SetTexture(stage, nullptr);
        cache.stages[stage].texture = nullptr;
    }
}

// Call it with the states to be tested already set. Each failure gives up one feature, so it may
// take several calls: the first can cost anisotropy, the second linear mip filtering. Testing ends
// for good, until `D3D_ResetStateCache`, with the first success or when nothing is left to give
// up.
void D3D_Validate() {
    if (!state.validating || !(D3D_Caps().flags & ~kCapMultitexture)) return;
    DWORD passes = 0;
    const HRESULT result = D3D_GetDevice()->ValidateDevice(&passes);
    if (FAILED(result)) Diag_Printf("\nD3D_Validate: %s", D3D_ErrorText(result).c_str());
    state.validating = FAILED(result) && DropFeature();
}

}  // namespace tesmar
