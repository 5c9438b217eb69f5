// Boils Direct3D's capability words down to the engine's few flags and limits.
#include "gfx/device/caps.h"

#include <algorithm>

#include "core/diag/log.h"
#include "core/objects/engine_vars.h"
#include "core/options.h"
#include "gfx/device/dx_frame.h"

namespace tesmar {
namespace {

// Turns the capabilities a device reports into one shared DeviceCaps and passes a part of them on
// to script variables. D3D_DefaultCaps has to run first, because D3D_EvaluateCaps hands the
// current values to D3D_ReadCaps as its assumptions. Whatever the command line took away is
// thereby kept out of the result. Evaluating again without resetting starts from the narrowed
// values, so a lowered texture limit stays low.
constexpr int kMinTextureLimit = 256;

DeviceCaps current;

uint32_t FlagIf(bool condition, CapabilityFlag flag) { return condition ? flag : 0u; }

uint32_t TextureOpFlags(const D3DCAPS9& device) {
    // The width tests differ at exactly 512: a device of that width with two stages and all these
    // operations gets kCapMultitexture but not kCapModulate2x.
    const bool two_stages = device.MaxSimultaneousTextures >= 2;
    const bool add = device.TextureOpCaps & D3DTEXOPCAPS_ADD;
    const bool add_signed = device.TextureOpCaps & D3DTEXOPCAPS_ADDSIGNED;
    const bool additive = add && (add_signed || (device.TextureOpCaps & D3DTEXOPCAPS_SUBTRACT));
    const bool doubles = device.TextureOpCaps & D3DTEXOPCAPS_MODULATE2X;
    return FlagIf(two_stages && add_signed, kCapSignedAdd) | FlagIf(additive, kCapAdditiveOps) |
           FlagIf(add && doubles && device.MaxTextureWidth > 512, kCapModulate2x) |
           FlagIf(two_stages && additive && doubles && device.MaxTextureWidth >= 512, kCapMultitexture);
}

uint32_t FeatureFlags(const D3DCAPS9& device) {
    return TextureOpFlags(device) | FlagIf(device.TextureCaps & D3DPTEXTURECAPS_MIPMAP, kCapMipmaps) |
           FlagIf(device.TextureFilterCaps & D3DPTFILTERCAPS_MIPFLINEAR, kCapLinearMipFilter) |
           FlagIf(device.RasterCaps & D3DPRASTERCAPS_FOGTABLE, kCapTableFog) |
           FlagIf(device.RasterCaps & D3DPRASTERCAPS_ANISOTROPY, kCapAnisotropy) |
           FlagIf(device.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, kCapHardwareTransform) |
           FlagIf(device.DevCaps & D3DDEVCAPS_PUREDEVICE, kCapPureDevice) |
           FlagIf(device.StencilCaps & D3DSTENCILCAPS_INCR, kCapStencil);
}

/// 21 for version 2.1.
int VersionDigits(DWORD version) { return 10 * D3DSHADER_VERSION_MAJOR(version) + D3DSHADER_VERSION_MINOR(version); }

const char* QualityWord(const DeviceCaps& caps) {
    // The order matters: missing blend support outweighs everything, and a pure device is named
    // before the wider T&L group. "slow" means some flags but no multitexture, "weak" none at all.
    if (!caps.blend_capable) return "bad";
    if (caps.flags & kCapPureDevice) return "pure T&L";
    if (caps.flags & kCapHardwareTransform) return "T&L";
    if (caps.flags & kCapMultitexture) return "good";
    return caps.flags ? "slow" : "weak";
}

}  // namespace

// The reference is writable, so changes made through it show up in every later D3D_HasCap.
DeviceCaps& D3D_Caps() { return current; }

void D3D_DefaultCaps() {
    // The reset must come before the options, or it would undo them.
    current = {};
    if (Options_Get().small_textures) current.max_texture_size = kMinTextureLimit;
    if (Options_Get().no_stencil) current.flags &= ~kCapStencil;
}

DeviceCaps D3D_ReadCaps(const D3DCAPS9& device, DeviceCaps assumed) {
    DeviceCaps caps = assumed;
    const uint32_t features = FeatureFlags(device);
    // Only these two flags can be vetoed by the assumptions. If assumed.flags is 0x1, stencil
    // counts as switched off, and features of 0x1041 become 0x41.
    const uint32_t switched_off = ~assumed.flags & (kCapMultitexture | kCapStencil);
    caps.flags = features & ~switched_off;
    // Taken from features, not caps.flags, so scripts still see the stencil bit when the engine
    // has it switched off.
    caps.script_flags = (features & (kCapHardwareTransform | kCapPureDevice | kCapStencil)) |
                        FlagIf(device.TextureCaps & D3DPTEXTURECAPS_CUBEMAP, kCapCubeMaps) |
                        FlagIf(device.MaxUserClipPlanes > 0, kCapClipPlanes);
    caps.blend_capable = device.SrcBlendCaps & D3DPBLENDCAPS_INVDESTCOLOR;
    // Vertex shader 2.0 with pixel shader 1.4 gives 100 * 20 + 14 = 2014.
    caps.shader_version = 100 * VersionDigits(device.VertexShaderVersion) + VersionDigits(device.PixelShaderVersion);

    // Software vertex processing reports all ones for "any number of lights".
    if (device.MaxActiveLights) caps.max_lights = static_cast<int>(std::min<DWORD>(device.MaxActiveLights, INT_MAX));
    // A reported zero keeps the assumed value, here and in the next two limits.
    if (device.MaxPrimitiveCount) caps.max_primitives = device.MaxPrimitiveCount;
    if (device.MaxVertexIndex) caps.max_vertex_index = device.MaxVertexIndex;
    if (device.MaxPointSize != 0) caps.max_point_size = device.MaxPointSize;
    caps.max_render_targets = static_cast<int>(std::max<DWORD>(device.NumSimultaneousRTs, 1));

    // The assumed size takes part in the minimum, so with small_textures a device offering 8192
    // still ends at 256.
    const DWORD side = std::min<DWORD>(
        {static_cast<DWORD>(assumed.max_texture_size), device.MaxTextureWidth, device.MaxTextureHeight});
    // Without any flag the ceiling drops, so a side of 2048 becomes 1024.
    caps.max_texture_size = std::clamp(static_cast<int>(side), kMinTextureLimit, caps.flags ? 4096 : 1024);
    return caps;
}

bool D3D_EvaluateCaps() {
    const DXFrame* frame = DXFrame_Create();
    if (!frame) return false;
    const char* description = frame->FirstAdapter().identifier.Description;
    const D3DCAPS9& device = frame->FirstAdapter().devices.front().caps;
    // Reached only when the frame exists; after a failure the assumed capabilities stay in force.
    current = D3D_ReadCaps(device, current);

    if (device.DevCaps & D3DDEVCAPS_HWRASTERIZATION) {
        Status_Print("\n%s %s device %x detected", description, QualityWord(current), current.flags);
    }
    Diag_Printf("\nD3D device %s %x selected", description, current.flags);

    // Bits are added to those already in the variable, whereas the values below are overwritten.
    ev::d3d_caps |= current.script_flags;
    ev::d3d_shaderversion = Var_FromInt(current.shader_version);
    ev::d3d_texlimit = ev::d3d_texmax = Var_FromInt(current.max_texture_size);
    // Texture memory can be measured only with a device.
    ev::d3d_texmemory = ev::d3d_texfree = -1;
    ev::d3d_textotal = 0;
    return true;
}

}  // namespace tesmar
