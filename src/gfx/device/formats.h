// What the engine needs to know about Direct3D's surface formats.
#pragma once

#include <d3d9.h>

#include "formats/image/dds.h"

namespace tesmar {

/// Bytes per pixel; 0 for compressed formats and those that the engine has no use for.
int D3D_FormatBytes(D3DFORMAT format);

/// Whether the format has an alpha channel worth blending by. A single bit is not.
bool D3D_FormatHasAlpha(D3DFORMAT format);

/// The bytes of a block of 4 x 4 pixels; 0 unless the format is compressed.
int D3D_FormatBlockBytes(D3DFORMAT format);

/// The PixelCode by which scripts know the format, or 0.
int D3D_FormatPixelCode(D3DFORMAT format);

/// The format that a script means by a pixel code or a number of bits, or D3DFMT_UNKNOWN.
D3DFORMAT D3D_FormatForCode(int code);

/// How a DDS file describes the format; all zero if the engine cannot say.
DdsPixelFormat D3D_FormatForDds(D3DFORMAT format);

}  // namespace tesmar
