// Writes DDS files, the one image format that holds a texture as it is: compressed, with mip levels and cube faces.
#pragma once

#include <cstdint>

#include "base/bytes.h"

namespace tesmar {

/// Either a four-character code, or a pixel size and channel masks. A float format's code is its Direct3D number.
struct DdsPixelFormat {
    uint32_t four_cc = 0;
    uint32_t bits = 0;
    uint32_t red_mask = 0;
    uint32_t green_mask = 0;
    uint32_t blue_mask = 0;
    uint32_t alpha_mask = 0;
};

struct DdsLayout {
    int width = 0;
    int height = 0;
    int levels = 1;
    bool cube = false;
    DdsPixelFormat format;
};

/// The file. `surfaces` holds, face after face, the levels from the largest down, with no padding between rows.
Bytes Dds_Encode(const DdsLayout& layout, ByteSpan surfaces);

}  // namespace tesmar
