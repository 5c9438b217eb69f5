// What the engine may ask of the graphics hardware, read once at start-up from the first device of the first adapter.
#pragma once

#include <cstdint>

struct _D3DCAPS9;

namespace tesmar {

enum CapabilityFlag : uint32_t {
    kCapMultitexture = 0x1,
    kCapAdditiveOps = 0x8,
    kCapSignedAdd = 0x10,  ///< on two stages; lets ambient light above 127 brighten a surface
    kCapModulate2x = 0x20,
    kCapMipmaps = 0x40,
    kCapTableFog = 0x80,
    kCapLinearMipFilter = 0x100,
    kCapAnisotropy = 0x200,
    kCapHardwareTransform = 0x400,
    kCapPureDevice = 0x800,
    kCapStencil = 0x1000,
    kCapCompression = 0x2000,  ///< known only once the device is open
    kCapCubeMaps = 0x4000,     ///< in `DeviceCaps::script_flags` only
    kCapClipPlanes = 0x8000,   ///< in `DeviceCaps::script_flags` only
};

struct DeviceCaps {
    uint32_t flags = kCapMultitexture | kCapStencil;
    uint32_t script_flags = 0;  ///< the raw bits that go to `D3D_CAPS`
    bool blend_capable = false;
    int shader_version = 0;  ///< 3030 for vertex and pixel shaders 3.0
    int max_texture_size = 4096;
    int max_lights = 8;
    int max_render_targets = 1;
    uint32_t max_primitives = 32768;
    uint32_t max_vertex_index = 32768;
    float max_point_size = 1.0f;
};

/// The capabilities in force.
DeviceCaps& D3D_Caps();

inline bool D3D_HasCap(CapabilityFlag flag) { return (D3D_Caps().flags & flag) != 0; }

/// Sets the capabilities to what is assumed before the hardware is asked, less what the command line takes away.
void D3D_DefaultCaps();

/// `assumed`, corrected by what a device reports.
DeviceCaps D3D_ReadCaps(const _D3DCAPS9& device, DeviceCaps assumed);

/// Makes the device object, reads the capabilities and publishes them to scripts. False after an aborting error.
bool D3D_EvaluateCaps();

}  // namespace tesmar
