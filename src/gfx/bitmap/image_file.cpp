// A file that D3DX decodes stays a file until a texture is made from it; only its header is read here.
#include "gfx/bitmap/image_file.h"

#include <d3dx9.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "base/path.h"
#include "core/diag/errors.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "formats/image/image.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/device/formats.h"
#include "platform/stream.h"

namespace tesmar {
namespace {

bool KeepsFullDepth(var depth_setting) { return depth_setting > Var_FromInt(16); }

constexpr const char* kPixelTag = "BM1";

bool TgaSizeRefused(ByteSpan file) {
    const auto count = Tga_ReadHeader(file);
    return count && (*count == 0 || *count > kMaxImageSize);
}

std::optional<PixelBuffer> DecodeNarrowTga(const char* name, ByteSpan file) {
    auto image = Tga_Decode(file);
    if (!image) Err_Raise(kErrBadFormat, name);
    if (image) Image_To4444(*image);
    return image;
}

/// A TGA at full depth is decoded straight into the block that a bitmap will own.
std::optional<Image> DecodeFullTga(const char* name, ByteSpan file) {
    const std::optional<PixelBuffer> shape = Tga_Describe(file);
    ImagePixels pixels(shape ? shape->RowBytes() * shape->height : 0);
    if (!shape || !Tga_DecodeInto(file, *shape, pixels.data())) {
        Err_Raise(kErrBadFormat, name);
        return std::nullopt;
    }
    return Image{shape->width, shape->height, shape->bytes_per_pixel, shape->has_alpha ? kBmapAlpha : 0u,
                 std::move(pixels)};
}

/// A plain TGA on disk is read straight into the block that a bitmap will own, and its rows are turned there: reading
/// the file into a block of its own and decoding it from there would touch twice as much new memory, which costs more
/// than the decoding. Nothing if the file is not such a file, or cannot be read so; the general way then reports it.
std::optional<Image> ReadPlainTga(const FileLocation& location) {
    const Stream file = Stream_Open(location.path, "rb");
    uint8_t head[kTgaLongestHead];
    const size_t head_size = file ? std::fread(head, 1, sizeof head, file.get()) : 0;
    const auto layout = Tga_DescribePlain({head, head_size}, location.size);
    if (!layout) return std::nullopt;

    const PixelBuffer& shape = layout->image;
    const size_t size = shape.RowBytes() * shape.height;
    ImagePixels pixels(size);
    if (std::fseek(file.get(), static_cast<long>(layout->offset), SEEK_SET) != 0 ||
        std::fread(pixels.data(), 1, size, file.get()) != size) {
        return std::nullopt;
    }
    Tga_FlipRows(pixels.data(), shape);
    return Image{shape.width, shape.height, shape.bytes_per_pixel, shape.has_alpha ? kBmapAlpha : 0u,
                 std::move(pixels)};
}

std::optional<Image> Decode(const char* name, ByteSpan file) {
    const bool is_tga = Path_HasExt(name, "tga");
    std::optional<PixelBuffer> image;
    if (is_tga) {
        if (TgaSizeRefused(file)) return std::nullopt;
        if (KeepsFullDepth(ev::d3d_alphadepth)) return DecodeFullTga(name, file);
        image = DecodeNarrowTga(name, file);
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
                 ImagePixels(image->pixels)};
}

}  // namespace

ImagePixels::ImagePixels(size_t size)
    : block_(size ? static_cast<uint8_t*>(Mem_TryAlloc(size, kPixelTag)) : nullptr), size_(size) {
    if (size && !block_) throw std::bad_alloc();  // reported as a bad file by Image_LoadFile
}

ImagePixels::ImagePixels(std::span<const uint8_t> bytes) : ImagePixels(bytes.size()) {
    if (size_) std::memcpy(block_.get(), bytes.data(), size_);
}

uint8_t* ImagePixels::Release() {
    size_ = 0;
    return block_.release();
}

std::optional<Image> Image_DescribeFile(ByteSpan file) {
    D3DXIMAGE_INFO info;
    if (FAILED(D3DXGetImageInfoFromFileInMemory(file.data(), file.size(), &info)) ||
        uint64_t{info.Width} * info.Height - 1 >= kMaxImageSize) {
        return std::nullopt;
    }
    return Image{static_cast<int>(info.Width), static_cast<int>(info.Height), static_cast<int>(file.size()),
                 kBmapFileImage | (D3D_FormatHasAlpha(info.Format) ? kBmapAlpha : 0u), ImagePixels(file)};
}

std::optional<Image> Image_LoadFile(const char* name) {
    if (Path_Ext(name).empty()) return std::nullopt;
    try {
        if (Path_HasExt(name, "tga") && KeepsFullDepth(ev::d3d_alphadepth)) {
            const auto location = File_Locate(name);
            auto image =
                location && location->source == FileLocation::Source::kDisk ? ReadPlainTga(*location) : std::nullopt;
            if (image) return image;
        }
        const FileData file = File_LoadReport(name);
        return file ? Decode(name, file.Span()) : std::nullopt;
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
