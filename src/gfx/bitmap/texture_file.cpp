// Textures from files that D3DX reads, and textures into files. The engine writes TGA and opaque BMP files itself, so
// that its own decoders read them back the right way up, and DDS because not every D3DX can.
#include <algorithm>
#include <array>
#include <vector>

#include "base/path.h"
#include "core/files/files.h"
#include "formats/image/dds.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/device/formats.h"
#include "platform/stream.h"

namespace tesmar {
namespace {

// Saves and loads bitmaps by way of image files. Bmap_Save picks the route by extension: for DDS
// it collects the surfaces of every face and level, and for the others it passes the first level
// to Surface_Save; both end in WriteImageFile. The two Bmap_LoadImage functions differ in what
// they leave behind. The one with a path installs a finished texture and keeps the file itself as
// the bitmap's pixels, while the one with a block of memory decodes to plain pixels and leaves the
// texture to its first use.
constexpr int kCubeFaces = 6;

// A file that cannot be opened gives an empty result, which D3DX then refuses, so the caller has
// one failure to handle. The final size is what was really read.
Bytes ReadWholeFile(const char* path) {
    const Stream file = Stream_Open(path, "rb");
    Bytes contents(file ? std::max(Stream_Length(file.get()), 0L) : 0);
    if (file) contents.resize(std::fread(contents.data(), 1, contents.size(), file.get()));
    return contents;
}

HRESULT WriteImageFile(const char* path, ByteSpan contents) {
    Bmap_DropImageCache();
    return File_Replace(path, contents) ? S_OK : E_FAIL;
}

/// Surfaces of one size and format: the levels of a texture, face after face.
HRESULT SaveDds(std::span<const SurfacePtr> surfaces, bool cube, const char* path) {
    D3DFORMAT format = Surface_Describe(*surfaces.front()).Format;
    // A format with neither a bit count nor a four-character code cannot be described in the
    // header, so such surfaces are stored as A8R8G8B8.
    if (const DdsPixelFormat known = D3D_FormatForDds(format); !known.bits && !known.four_cc) format = D3DFMT_A8R8G8B8;

    ByteWriter data;
    for (SurfacePtr surface : surfaces) {
        const D3DSURFACE_DESC description = Surface_Describe(*surface);
        // Managed surfaces in the right format can be locked as they are. The others, such as
        // render targets in the default pool, go through a scratch copy first.
        if (description.Pool != D3DPOOL_MANAGED || description.Format != format) {
            const SurfacePtr copy = Surface_NewScratch(Surface_Size(*surface), format);
            if (!copy || FAILED(Surface_Copy(*copy, nullptr, *surface, nullptr, D3DX_FILTER_NONE))) return E_FAIL;
            surface = copy;
        }
        const SurfaceLock lock(surface, D3DLOCK_READONLY);
        if (!lock) return E_FAIL;
        // Goes row by row because the file has no room for the padding that the pitch may include.
        for (int y = 0; y < lock.RowCount(); ++y) data.Append(lock.Grid().Row<uint8_t>(y), lock.RowBytes());
    }
    const ScreenSize size = Surface_Size(*surfaces.front());
    // A cube map with 4 levels arrives as 24 surfaces, and 24 / 6 gives back the 4.
    const int levels = static_cast<int>(surfaces.size()) / (cube ? kCubeFaces : 1);
    return WriteImageFile(path,
                          Dds_Encode({size.width, size.height, levels, cube, D3D_FormatForDds(format)}, data.Data()));
}

HRESULT SaveThroughD3dx(IDirect3DSurface9& surface, D3DXIMAGE_FILEFORMAT file_format, bool with_alpha,
                        const char* path) {
    const SurfacePtr copy = Surface_NewScratch(Surface_Size(surface), with_alpha ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8);
    if (!copy) return E_OUTOFMEMORY;
    HRESULT result = Surface_Copy(*copy, nullptr, surface, nullptr, D3DX_FILTER_NONE);
    ComPtr<ID3DXBuffer> file;
    if (SUCCEEDED(result))
        result = D3DXSaveSurfaceToFileInMemory(file.Put(), file_format, copy.Get(), nullptr, nullptr);
    // The buffer exists after success alone, so the result is tested before it is touched.
    return FAILED(result) ? result : WriteImageFile(path, AsBytes(file->GetBufferPointer(), file->GetBufferSize()));
}

}  // namespace

std::optional<D3DXIMAGE_FILEFORMAT> Tex_FileFormatForName(const char* name) {
    constexpr std::pair<const char*, D3DXIMAGE_FILEFORMAT> kExtensions[] = {
        {"bmp", D3DXIFF_BMP}, {"jpg", D3DXIFF_JPG}, {"tga", D3DXIFF_TGA}, {"png", D3DXIFF_PNG}, {"dds", D3DXIFF_DDS}};
    for (const auto& [extension, format] : kExtensions) {
        if (Path_HasExt(name, extension)) return format;
    }
    return std::nullopt;
}

HRESULT Surface_Save(IDirect3DSurface9& surface, const char* path, bool with_alpha) {
    const auto file_format = Tex_FileFormatForName(path);
    if (!file_format) return E_FAIL;
    // A single surface makes a DDS file with one level; Bmap_Save calls SaveDds itself to keep the
    // whole chain.
    if (file_format == D3DXIFF_DDS) return SaveDds(std::array{SurfacePtr::Share(&surface)}, false, path);
    // JPEG has no alpha channel.
    if (file_format == D3DXIFF_JPG) with_alpha = false;
    // With DDS gone, this sends PNG, JPEG and BMP with alpha to D3DX. TGA and opaque BMP go on to
    // the encoders below.
    if (file_format != D3DXIFF_TGA && (file_format != D3DXIFF_BMP || with_alpha)) {
        return SaveThroughD3dx(surface, *file_format, with_alpha, path);
    }

    // Keeping a 32-bit surface's own format makes this a plain copy.
    const bool keeps_format = !with_alpha && Surface_Describe(surface).Format == D3DFMT_X8R8G8B8;
    auto image =
        Surface_Read(surface, nullptr, Surface_Size(surface), keeps_format ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8);
    if (!image) return E_FAIL;
    if (!with_alpha) Image_DropAlpha(*image);
    return WriteImageFile(path, file_format == D3DXIFF_TGA ? Tga_Encode(*image) : Bmp_Encode(*image));
}

bool Bmap_Save(BMAP* bitmap, const char* path) {
    const auto file_format = Tex_FileFormatForName(path);
    // The extension is checked first, so that a name that can't be written does not cause a
    // texture to be made.
    IDirect3DBaseTexture9* texture = file_format ? Bmap_GetTexture(bitmap) : nullptr;
    if (!texture) return false;
    const BitmapLockPause pause(bitmap);
    if (file_format != D3DXIFF_DDS) {
        const auto format = static_cast<D3DFORMAT>(bitmap->texture_format);
        // A1R5G5B5 is named on its own so that the one-bit transparency of a keyed bitmap reaches
        // the file.
        const bool with_alpha = D3D_FormatHasAlpha(format) || format == D3DFMT_A1R5G5B5;
        return SUCCEEDED(Surface_Save(*Tex_Surface(*texture), path, with_alpha));
    }

    const bool cube = bitmap->flags & kBmapCubeMap;
    std::vector<SurfacePtr> surfaces;
    // Direct3D numbers the faces from 0 in the order that DDS files use, with the levels of one
    // face together. For a plain texture Tex_Surface ignores the face.
    for (int face = 0; face < (cube ? kCubeFaces : 1); ++face) {
        for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
            surfaces.push_back(Tex_Surface(*texture, level, static_cast<D3DCUBEMAP_FACES>(face)));
        }
    }
    return SUCCEEDED(SaveDds(surfaces, cube, path));
}

bool Bmap_LoadImage(BMAP* bitmap, const char* path, bool keep_file_size) {
    if (!D3D_EnsureVideo()) return false;
    const BitmapLockPause pause(bitmap);
    const Bytes file = ReadWholeFile(path);
    // Has to be read before the old texture is released further down.
    const ScreenSize old_size = Tex_SurfaceSize(bitmap);
    const bool scale = !keep_file_size && bitmap->texture;

    D3DXIMAGE_INFO info;
    IDirect3DTexture9* texture = nullptr;
    const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
        D3D_GetDevice(), file.data(), file.size(), scale ? old_size.width : D3DX_DEFAULT,
        scale ? old_size.height : D3DX_DEFAULT, std::max(bitmap->mip_levels, 1), 0,
        static_cast<D3DFORMAT>(bitmap->texture_format), D3DPOOL_MANAGED,
        scale ? D3DX_FILTER_TRIANGLE : D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info, nullptr, &texture);
    // A file that is missing or no picture is the script's mistake, as it is for a new bitmap, and the game goes on.
    if (FAILED(result)) {
        Bmap_ReportError("Can't open", path);
        return false;
    }

    // The file takes the place of the old pixels, so that a purged texture comes back with the new image.
    Tex_Release(bitmap);
    // The key and the computed alpha belonged to the old image and must not be applied to the new
    // one.
    bitmap->flags &= ~(kBmapBlank | kBmapColorKey | kBmapNeedsAlpha);
    const uint32_t alpha_flags = D3D_FormatHasAlpha(info.Format) ? kBmapAlpha | kBmapAlphaDone : 0;
    // With kBmapFileImage the format field is the length of the file, which is how Tex_Create
    // reads it later.
    Bmap_ReplacePixels(bitmap, file, static_cast<int>(file.size()), kBmapFileImage | kBmapReloaded | alpha_flags);
    bitmap->width = static_cast<int>(info.Width);
    bitmap->height = static_cast<int>(info.Height);
    // A scaled image fills its texture, so the nominal size is the image's own: 300 x 200 even if
    // the texture is 256 x 256. Unscaled, D3DX rounds the sides up to 512 x 256 and the image
    // covers a part, so the texture's real size counts. Tex_Install needs these fields set.
    const ScreenSize nominal = scale ? ScreenSize{bitmap->width, bitmap->height} : Surface_Size(*Tex_Surface(*texture));
    bitmap->texture_width = nominal.width;
    bitmap->texture_height = nominal.height;
    Tex_Install(bitmap, TexturePtr::Adopt(texture));
    return true;
}

bool Bmap_LoadImage(BMAP* bitmap, std::span<const uint8_t> file, int x_offset) {
    const uint32_t alpha_flag = bitmap->flags & kBmapAlpha;
    // Settles the pixel size and flags first, so that they hold even when the function stops early
    // for want of video.
    Bmap_ReplacePixels(bitmap, {}, alpha_flag ? 4 : 3, alpha_flag);
    if (!D3D_EnsureVideo()) return true;

    const ScreenSize size = {bitmap->width, bitmap->height};
    // An offset of 64 with a width of 32 takes columns 64 to 95; the right edge is exclusive.
    const RECT from = {x_offset, 0, x_offset + size.width, size.height};
    const SurfacePtr surface = Surface_NewScratch(size, D3DFMT_A8R8G8B8);
    const HRESULT result = D3DXLoadSurfaceFromFileInMemory(surface.Get(), nullptr, nullptr, file.data(), file.size(),
                                                           &from, D3DX_FILTER_NONE, 0, nullptr);
    if (!D3D_Check(result, bitmap->name ? bitmap->name : "TXFILE")) return false;
    auto image = Surface_Read(*surface, nullptr, size, D3DFMT_A8R8G8B8);
    if (!image) return false;
    // Decoding goes through 32 bits in either case; without the alpha flag the fourth byte is
    // dropped to match the 3 set above.
    if (!alpha_flag) Image_DropAlpha(*image);
    Bmap_ReplacePixels(bitmap, image->pixels, image->bytes_per_pixel, alpha_flag | kBmapReloaded);
    return true;
}

}  // namespace tesmar
