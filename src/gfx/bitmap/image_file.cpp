// A file that D3DX decodes stays a file until a texture is made from it; only its header is read here.
#include "gfx/bitmap/image_file.h"

#include <d3dx9.h>

#include "base/path.h"
#include "core/diag/errors.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "formats/image/image.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/device/formats.h"

namespace tesmar {
namespace {

bool KeepsFullDepth(var depth_setting) { return depth_setting > Var_FromInt(16); }

std::optional<PixelBuffer> DecodeTga(const char* name, ByteSpan file) {
    const auto count = Tga_ReadHeader(file);
    if (count && (*count == 0 || *count > kMaxImageSize)) return std::nullopt;
    auto image = Tga_Decode(file);
    if (!image) Err_Raise(kErrBadFormat, name);
    if (image && !KeepsFullDepth(ev::d3d_alphadepth)) Image_To4444(*image);
    return image;
}

std::optional<Image> Decode(const char* name, ByteSpan file) {
    const bool is_tga = Path_HasExt(name, "tga");
    std::optional<PixelBuffer> image;
    if (is_tga) {
        image = DecodeTga(name, file);
    } else if (Path_HasExt(name, "pcx")) {
        image = Pcx_Load(file);
    } else if (Path_HasExt(name, "bmp")) {
        image = Bmp_Load(file);
    } else {
        std::optional<Image> described = Image_DescribeFile(file);
        if (!described) Err_Raise(kErrBadFormat, name);
        return described;
    }
    if (!image) return std::nullopt;

    if (!KeepsFullDepth(ev::d3d_texdepth) && !(is_tga && KeepsFullDepth(ev::d3d_alphadepth))) Image_To565(*image);
    return Image{image->width, image->height, image->bytes_per_pixel, image->has_alpha ? kBmapAlpha : 0u,
                 std::move(image->pixels)};
}

}  // namespace

std::optional<Image> Image_DescribeFile(ByteSpan file) {
    D3DXIMAGE_INFO info;
    if (FAILED(D3DXGetImageInfoFromFileInMemory(file.data(), file.size(), &info)) ||
        uint64_t{info.Width} * info.Height - 1 >= kMaxImageSize) {
        return std::nullopt;
    }
    return Image{static_cast<int>(info.Width), static_cast<int>(info.Height), static_cast<int>(file.size()),
                 kBmapFileImage | (D3D_FormatHasAlpha(info.Format) ? kBmapAlpha : 0u), Bytes(file.begin(), file.end())};
}

std::optional<Image> Image_LoadFile(const char* name) {
    if (Path_Ext(name).empty()) return std::nullopt;
    const FileData file = File_LoadReport(name);
    if (!file) return std::nullopt;
    try {
        return Decode(name, file.Span());
    } catch (const std::exception&) {  // a small file can unpack to more than there is address space for
        Err_Raise(kErrBadFileFormat, name);
        return std::nullopt;
    }
}

bool Image_Readable(const char* name, ByteSpan file) {
    try {
        if (Path_HasExt(name, "tga")) {
            const auto count = Tga_ReadHeader(file);
            return count && *count != 0 && *count <= kMaxImageSize && Tga_Decode(file);
        }
        if (Path_HasExt(name, "pcx")) return Pcx_Load(file).has_value();
        if (Path_HasExt(name, "bmp")) return Bmp_Load(file).has_value();
        return Image_DescribeFile(file).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tesmar
