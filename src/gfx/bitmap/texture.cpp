// Makes a bitmap's texture from its pixels or its file. The texture's sides are powers of two, with the image in the
// top left corner; one that is too large for the device is scaled down, image and all.
#include "gfx/bitmap/texture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/convert.h"
#include "gfx/bitmap/surface.h"
#include "gfx/device/caps.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/device/formats.h"

namespace tesmar {
namespace {

// Tex_Create finds the source format and size, has MakePlan settle the texture's format, levels,
// scaling and colour key, and then builds it through CreateFromFile or CreateFromPixels before
// Tex_Install hands it to the bitmap. Bmap_GetTexture calls it on first use and leaves a later
// alpha request to Bmap_MakeAlphaTexture. The bitmap's flags carry the state between these calls:
// the key and alpha flags steer the choice of format, and kBmapAlphaDone stops the alpha step from
// being repeated. A picture that exists in the texture alone is converted there, since making the
// texture anew would lose it.
constexpr int kOversizedSide = 2048;
constexpr D3DCOLOR kOpaqueBlack = 0xFF000000;

/// How a texture is to be made.
struct TexturePlan {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DCOLOR color_key = 0;
    int stored_levels = 1;  ///< that come with the image
    int levels = 1;
    ScreenSize size;
    ScreenSize image_size;  ///< within the texture
    DWORD filter = D3DX_FILTER_NONE;
};

const char* NameOf(const BMAP* bitmap) { return bitmap->name ? bitmap->name : "unnamed"; }

bool AsksForCompression(var depth_setting) { return depth_setting <= Var_FromInt(4); }

/// With `D3D_AUTOTRANSPARENCY` the transparent colour is that of the first pixel instead of black.
bool KeysByFirstPixel(const BMAP* bitmap) { return (bitmap->flags & kBmapColorKey) && ev::d3d_autotransparency != 0; }

// The format field is the number of bytes per pixel for the plain numbers here. For a file image
// it is the length of the file instead, so Tex_Create replaces this result with the format from
// the file's header. Where the result is unknown otherwise, it falls back on the bitmap's
// texture_format.
D3DFORMAT PixelFormat(const BMAP* bitmap) {
    switch (bitmap->format) {
        case 1: return D3DFMT_P8;
        case 2: return (bitmap->flags & kBmapAlpha) ? D3DFMT_A4R4G4B4 : D3DFMT_R5G6B5;
        case 3: return D3DFMT_R8G8B8;
        case 4: return D3DFMT_A8R8G8B8;
        case 8: return D3DFMT_A16B16G16R16F;
        case 16: return D3DFMT_A32B32G32R32F;
        case kBmapFormatHalf: return D3DFMT_R16F;
        case kBmapFormatFloat: return D3DFMT_R32F;
        default: return D3DFMT_UNKNOWN;
    }
}

/// Whether an image in this format is one of plain colours, to which a key or a computed alpha can be added.
bool IsPlainColor(D3DFORMAT format) {
    return format == D3DFMT_P8 || format == D3DFMT_R5G6B5 || format == D3DFMT_R8G8B8 || format == D3DFMT_X8R8G8B8;
}

// Picks a texture format that can hold what the flags ask for. Computed alpha needs several bits
// and wins over a colour key, which needs one: a keyed P8 image becomes A1R5G5B5, but A4R4G4B4
// once kBmapNeedsAlpha is set as well. An R8G8B8 image with either flag becomes A8R8G8B8.
D3DFORMAT ChooseFormat(uint32_t flags, D3DFORMAT source) {
    const bool can_compress = D3D_HasCap(kCapCompression);
    const bool needs_alpha = flags & kBmapNeedsAlpha;
    const bool keyed = flags & kBmapColorKey;
    const D3DFORMAT narrow = needs_alpha ? D3DFMT_A4R4G4B4 : keyed ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
    // Blank bitmaps stay uncompressed here, whatever the depth setting says.
    const bool compress_narrow = can_compress && AsksForCompression(ev::d3d_texdepth) && !(flags & kBmapBlank);

    switch (source) {
        case D3DFMT_P8: return narrow;
        case D3DFMT_R5G6B5: return !compress_narrow ? narrow : needs_alpha ? D3DFMT_DXT5 : D3DFMT_DXT1;
        case D3DFMT_A4R4G4B4: return compress_narrow ? D3DFMT_DXT5 : source;
        case D3DFMT_R8G8B8:
        case D3DFMT_X8R8G8B8:
            if (needs_alpha || keyed) return D3DFMT_A8R8G8B8;
            if ((flags & kBmapLightmap) && can_compress && AsksForCompression(ev::d3d_shadowdepth)) return D3DFMT_DXT1;
            return (flags & kBmapSkyFrame) && AsksForCompression(ev::d3d_skydepth) ? D3DFMT_DXT1 : source;
        case D3DFMT_DXT1: return can_compress ? source : narrow;
        // A compressed image on a device without compression is unpacked to 32 bits, which has
        // room for its alpha; other formats stay as they are.
        default: return D3D_FormatBlockBytes(source) && !can_compress ? D3DFMT_A8R8G8B8 : source;
    }
}

TexturePlan MakePlan(const BMAP* bitmap, D3DFORMAT source, int stored_levels) {
    TexturePlan plan = {.format = ChooseFormat(bitmap->flags, source), .stored_levels = stored_levels};
    // D3DX can turn black transparent while it loads. That is left out when alpha is to be
    // computed from brightness, and, except for P8, when the key is the first pixel's colour,
    // which is not known until the image is in the texture.
    const bool keys_black = (bitmap->flags & (kBmapColorKey | kBmapNeedsAlpha)) == kBmapColorKey &&
                            (source == D3DFMT_P8 || !KeysByFirstPixel(bitmap));
    if (keys_black && IsPlainColor(source)) plan.color_key = kOpaqueBlack;

    const int max_levels = std::max(Var_ToInt(ev::mip_levels), 1);
    // The mipmap flag asks for as many levels as the engine setting allows. Without it the bitmap
    // gets the larger of its own count and the stored count, within the same limit.
    plan.levels =
        (bitmap->flags & kBmapMipmaps) ? max_levels : std::min(std::max(bitmap->mip_levels, stored_levels), max_levels);

    const ScreenSize nominal = {bitmap->texture_width, bitmap->texture_height};
    plan.size = nominal;
    plan.image_size = {bitmap->width, bitmap->height};
    // D3DX can scale a file only to the whole texture.
    if (!(bitmap->flags & kBmapFileImage) || plan.image_size == nominal) {
        // The largest power of two that the device takes: a maximum of 4096 gives NextPow2(2049) =
        // 4096, and one of 3000 gives NextPow2(1501) = 2048. Halving first keeps an exact power
        // from being rounded up to the next.
        const int limit = NextPow2(std::clamp(D3D_Caps().max_texture_size, 2, 1 << 16) / 2 + 1);
        plan.size = {std::min(nominal.width, limit), std::min(nominal.height, limit)};
        // The image shrinks by the same whole factor as its texture. With a limit of 2048, a 3000
        // x 100 image with a nominal 4096 x 128 texture gets 2048 x 128, of which it covers 3000 /
        // 2 = 1500 by 100. The lower bound of 1 keeps a thin image from vanishing.
        plan.image_size = {std::max(bitmap->width / (nominal.width / plan.size.width), 1),
                           std::max(bitmap->height / (nominal.height / plan.size.height), 1)};
    }
    if (bitmap->flags & kBmapStretched) plan.image_size = plan.size;
    // A filter is needed just where the image changes its size. The value also tells
    // LoadStoredLevels whether it may copy pixels one to one.
    if (plan.image_size != ScreenSize{bitmap->width, bitmap->height}) plan.filter = D3DX_FILTER_TRIANGLE;
    return plan;
}

void ReportBadImage(const BMAP* bitmap, const char* step, HRESULT result) {
    Diag_Printf("\n%s: %lx - %s", step, result, D3D_ErrorText(result).c_str());
    Err_Raise(kErrCreateTexture, NameOf(bitmap));
}

/// Reports a file that D3DX cannot read, and drops it so that it is not reported with every frame.
void GiveUpFile(BMAP* bitmap, HRESULT result) {
    Bmap_ReplacePixels(bitmap, {}, 3, kBmapBlank);
    ReportBadImage(bitmap, "D3D_TexFile", result);
}

TexturePtr CreateFromFile(BMAP* bitmap, const TexturePlan& plan) {
    IDirect3DTexture9* texture = nullptr;
    // For a file image bitmap->format is the length in bytes, which D3DX needs as the size of the
    // data.
    const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
        D3D_GetDevice(), bitmap->pixels, bitmap->format, plan.size.width, plan.size.height, plan.levels, 0, plan.format,
        D3DPOOL_MANAGED, plan.filter, D3DX_DEFAULT, plan.color_key, nullptr, nullptr, &texture);
    // Lack of memory says nothing about the file, so the bitmap keeps it and a later use can try
    // again. After any other failure the file is given up.
    if (result == E_OUTOFMEMORY || result == D3DERR_OUTOFVIDEOMEMORY) {
        D3D_Check(result, "TXCREA");
    } else if (FAILED(result)) {
        GiveUpFile(bitmap, result);
    }
    return TexturePtr::Adopt(SUCCEEDED(result) ? texture : nullptr);
}

/// The commonest case by far, and one that D3DX takes through its general converter.
bool WidenTo32Bits(const SurfacePtr& surface, const TexelGrid& source) {
    const SurfaceLock lock(surface);
    // False sends the caller to D3DX. ChooseFormat gives keyed images a format with alpha, so they
    // don't match here and D3DX applies their key.
    if (!lock || lock.Format() != D3DFMT_X8R8G8B8) return false;
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* bgr = source.Row<uint8_t>(y);
        uint32_t* out = lock.Grid().Row<uint32_t>(y);
        // The source stores blue first: the bytes 10, 20, 30 in hexadecimal become 0xFF302010.
        for (int x = 0; x < source.width; ++x, bgr += 3) out[x] = kOpaqueBlack | bgr[2] << 16 | bgr[1] << 8 | bgr[0];
    }
    return true;
}

/// Loads the image and the smaller ones stored behind it, and returns how many levels that filled.
int LoadStoredLevels(IDirect3DBaseTexture9& texture, const BMAP* bitmap, const TexturePlan& plan) {
    const D3DFORMAT format = PixelFormat(bitmap);
    const int pixel_bytes = D3D_FormatBytes(format);
    // A row length of 0 means that the rows follow each other without padding.
    const int row_length = bitmap->row_length ? bitmap->row_length : bitmap->width;
    // The device may have granted fewer levels than are stored, and a level that isn't there can't
    // be filled.
    const int count = std::min<int>(plan.stored_levels, texture.GetLevelCount());
    uint8_t* pixels = bitmap->pixels;
    for (int level = 0; level < count; ++level) {
        const TexelGrid source = {pixels, (row_length >> level) * pixel_bytes, bitmap->width >> level,
                                  bitmap->height >> level};
        // A long, thin image runs out of rows before columns: 16 x 2 gives 8 x 1 and then 4 x 0.
        // This returns 2 there, and CreateFromPixels filters the remaining levels from level 1.
        if (source.width <= 0 || source.height <= 0) return level;
        pixels += source.width * source.height * pixel_bytes;

        const SurfacePtr surface = Tex_Surface(texture, level);
        if (format == D3DFMT_R8G8B8 && plan.filter == D3DX_FILTER_NONE && WidenTo32Bits(surface, source)) continue;
        const RECT from = {0, 0, source.width, source.height};
        // An image scaled down for the device can reach 0 sooner than its source, so a side is
        // held at 1 at least.
        const RECT to = {0, 0, std::max(plan.image_size.width >> level, 1),
                         std::max(plan.image_size.height >> level, 1)};
        const HRESULT result = D3DXLoadSurfaceFromMemory(surface.Get(), nullptr, &to, source.bits, format, source.pitch,
                                                         Surface_Palette(), &from, plan.filter, plan.color_key);
        if (FAILED(result)) ReportBadImage(bitmap, "D3D_TexLoad", result);
    }
    return count;
}

/// Opaque black in a format with alpha, as a texel that comes from one without alpha holds it.
std::optional<uint32_t> OpaqueBlackIn(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A1R5G5B5: return 0x8000;
        case D3DFMT_A4R4G4B4: return 0xF000;
        case D3DFMT_A8R8G8B8: return kOpaqueBlack;
        default: return std::nullopt;
    }
}

/// Makes transparent whatever has the colour `key`, or else that of the first pixel, in the first `level_count` levels.
void Tex_ApplyColorKey(IDirect3DBaseTexture9& texture, ScreenSize image_size, int level_count,
                       std::optional<uint32_t> key = std::nullopt) {
    // The key is compared as a raw pixel in the texture's own format, after any conversion, so
    // colours that became equal by losing bits are keyed together.
    for (int level = 0; level < level_count; ++level) {
        const SurfaceLock lock(Tex_Surface(texture, level));
        if (!lock) return;
        TexelGrid grid = lock.Grid();
        // Keeps to the part that the image covers; the padding up to the power of two is left
        // alone.
        grid.width = std::min(grid.width, image_size.width >> level);
        grid.height = std::min(grid.height, image_size.height >> level);
        // The first level supplies the key and the smaller ones reuse it, because their own first
        // pixel may be a blend. Clearing it before the copy leaves the upper half zero for a pixel
        // of 2 bytes.
        if (!key) {
            key = 0;
            std::memcpy(&*key, grid.bits, std::min<size_t>(D3D_FormatBytes(lock.Format()), sizeof(uint32_t)));
        }
        // The last argument covers the alpha bits of the format: one, four or eight. A format not
        // listed here is left unchanged.
        switch (lock.Format()) {
            case D3DFMT_A1R5G5B5: Texels_ApplyColorKey<uint16_t>(grid, static_cast<uint16_t>(*key), 0x8000); break;
            case D3DFMT_A4R4G4B4: Texels_ApplyColorKey<uint16_t>(grid, static_cast<uint16_t>(*key), 0xF000); break;
            case D3DFMT_A8R8G8B8: Texels_ApplyColorKey<uint32_t>(grid, *key, 0xFF000000); break;
            default: break;
        }
    }
}

void ClearLevels(IDirect3DBaseTexture9& texture) {
    for (DWORD level = 0; level < texture.GetLevelCount(); ++level) {
        const SurfaceLock lock(Tex_Surface(texture, level));
        // RowCount and RowBytes count blocks where the format is compressed, so this clears such
        // levels as well.
        for (int y = 0; y < lock.RowCount(); ++y) std::memset(lock.Grid().Row<uint8_t>(y), 0, lock.RowBytes());
    }
}

TexturePtr CreateFromPixels(const BMAP* bitmap, const TexturePlan& plan) {
    HRESULT result;
    TexturePtr texture = Tex_New(plan.size, plan.levels, 0, plan.format, result);
    if (!D3D_Check(result, "TXCREA")) return nullptr;
    // A new texture's contents are undefined, and loading writes just the image's part. A 100 x 50
    // image in a 128 x 64 texture would leave 28 columns and 14 rows of leftovers, which filtering
    // and mipmaps would draw into its edges. This must come before loading, or it would wipe the
    // image.
    if (!bitmap->pixels || plan.image_size != plan.size) ClearLevels(*texture);
    if (!bitmap->pixels) return texture;

    const int loaded = LoadStoredLevels(*texture, bitmap, plan);
    // Keying comes before filtering, so that the generated levels take over the transparency of
    // the last loaded one.
    if (KeysByFirstPixel(bitmap)) Tex_ApplyColorKey(*texture, plan.image_size, loaded);
    if (loaded > 0) Tex_FilterLevels(*texture, loaded - 1);
    return texture;
}

/// Whether the picture is in the texture alone, as that of a bitmap made black and painted is: the texture is then
/// the only source for one with alpha.
bool PictureOnlyInTexture(const BMAP* bitmap) {
    return !bitmap->pixels && bitmap->texture && !(bitmap->flags & (kBmapRenderTarget | kBmapCubeMap | kBmapSurface));
}

/// Carries the picture over from the texture into one in the format that the bitmap's flags now ask for, and applies
/// the colour key there.
void AddAlphaFromTexture(BMAP* bitmap) {
    const auto current = static_cast<D3DFORMAT>(bitmap->texture_format);
    const D3DFORMAT format = ChooseFormat(bitmap->flags, current);
    // Converts just when the present format can't hold what the flags ask for: X8R8G8B8 with
    // kBmapNeedsAlpha becomes A8R8G8B8, while a texture already in that format is kept. If the
    // conversion fails, nothing is keyed.
    if (format != current && !Bmap_Convert(bitmap, format)) return;
    if (bitmap->flags & kBmapColorKey) {
        const std::optional<uint32_t> key = KeysByFirstPixel(bitmap) ? std::nullopt : OpaqueBlackIn(format);
        // There is no filtering step after this one, so the key has to be applied to the smaller
        // levels here too.
        Tex_ApplyColorKey(*bitmap->texture, Tex_ImageSize(bitmap), bitmap->mip_levels, key);
    } else if (D3D_FormatHasAlpha(format)) {
        Tex_LendAlphaFlag(bitmap);
    }
}

// Works on each level separately, with alpha taken from that level's own colours. Formats other
// than these two keep the alpha they have.
void WriteBrightnessAlpha(IDirect3DBaseTexture9& texture, int alpha_mode) {
    for (DWORD level = 0; level < texture.GetLevelCount(); ++level) {
        const SurfaceLock lock(Tex_Surface(texture, level));
        if (lock.Format() == D3DFMT_A4R4G4B4) Texels_BrightnessAlpha4444(lock.Grid(), alpha_mode);
        if (lock.Format() == D3DFMT_A8R8G8B8) Texels_BrightnessAlpha8888(lock.Grid(), alpha_mode);
    }
}

}  // namespace

int NextPow2(int n) {
    constexpr int kLargest = 1 << 30;
    // The clamp comes first because std::bit_ceil is undefined when its result does not fit. 3
    // gives 4, 2048 stays 2048, and anything above 2^30 gives 2^30, which an int still holds.
    return n <= 0 ? 1 : static_cast<int>(std::bit_ceil<unsigned>(std::clamp(n, 2, kLargest)));
}

bool Tex_Create(BMAP* bitmap, uint32_t format) {
    if (!D3D_EnsureVideo()) return false;
    // The old texture goes first, so a failure below leaves the bitmap without one.
    Tex_Release(bitmap);

    const bool from_file = (bitmap->flags & kBmapFileImage) && bitmap->pixels;
    D3DFORMAT source = PixelFormat(bitmap);
    // The flag bits hold the number of extra levels: 2 there means three levels in all. A caller
    // that names a format gets the first level alone as source.
    int stored_levels =
        format == 0 && (bitmap->flags & kBmapStoredMips) ? (bitmap->flags & kBmapStoredMipsMask) + 1 : 1;
    if (from_file) {
        D3DXIMAGE_INFO info;
        if (const HRESULT result = D3DXGetImageInfoFromFileInMemory(bitmap->pixels, bitmap->format, &info);
            FAILED(result)) {
            GiveUpFile(bitmap, result);
            return false;
        }
        // The size of a file image comes from its header. It must be set before the texture's
        // sides are computed and MakePlan compares them.
        bitmap->width = static_cast<int>(info.Width);
        bitmap->height = static_cast<int>(info.Height);
        // A file's palette is its own, and holds colours of 24 bits.
        source = info.Format == D3DFMT_P8 ? D3DFMT_X8R8G8B8 : info.Format;
        stored_levels = static_cast<int>(info.MipLevels);
    } else if (source == D3DFMT_UNKNOWN) {
        source = static_cast<D3DFORMAT>(bitmap->texture_format);
    }

    bitmap->texture_width = NextPow2(bitmap->width);
    bitmap->texture_height = NextPow2(bitmap->height);
    // A side of 2048 still passes, while 2049 rounds up to 4096 and is reported if the warning
    // level asks for it. Unless the engine is stopping, the texture is made all the same.
    if (std::max(bitmap->texture_width, bitmap->texture_height) > kOversizedSide && EngVar_WarnLevel(2)) {
        Err_Raise(kErrOversizedTexture, NameOf(bitmap));
        if (Engine_Aborting()) return false;
    }

    TexturePlan plan = MakePlan(bitmap, source, stored_levels);
    // Replaces the format alone; the sizes, levels and filter of the plan stay as computed.
    if (format != 0) plan.format = static_cast<D3DFORMAT>(format);
    TexturePtr texture = from_file ? CreateFromFile(bitmap, plan) : CreateFromPixels(bitmap, plan);
    if (!texture) return false;
    // D3DX must be given its key before it decodes, so the colour of the first pixel can be used
    // no sooner than here. The smaller levels are already filled by now, hence the full level
    // count.
    if (from_file && IsPlainColor(source) && KeysByFirstPixel(bitmap)) {
        Tex_ApplyColorKey(*texture, plan.image_size, texture->GetLevelCount());
    }
    Tex_Install(bitmap, std::move(texture));

    // An image in another format brings its own alpha or cannot take a computed one, so later
    // alpha requests must pass it by.
    if (!IsPlainColor(source)) bitmap->flags |= kBmapAlphaDone;
    // The format that was asked for decides: a substitute's alpha channel holds nothing.
    if (!(bitmap->flags & kBmapColorKey) && D3D_FormatHasAlpha(plan.format)) Tex_LendAlphaFlag(bitmap);
    return true;
}

IDirect3DBaseTexture9* Bmap_GetTexture(BMAP* bitmap, int alpha_mode) {
    if (!bitmap) return nullptr;
    if (!bitmap->texture) {
        if (bitmap->flags & kBmapSurface) return nullptr;
        if (bitmap->flags & kBmapAlpha) alpha_mode = kAlphaAsIs;
        // Setting the flag before Tex_Create has the key applied during the first load; otherwise
        // the texture would have to be made twice.
        if (alpha_mode == kAlphaColorKey) bitmap->flags |= kBmapColorKey;
        if (!Tex_Create(bitmap)) return nullptr;
        if (alpha_mode == kAlphaColorKey) bitmap->flags |= kBmapAlphaDone;
        if (bitmap->flags & kBmapLostCubeMap) {
            // Cleared before the conversion, so that a failure is not tried again on the next
            // call.
            bitmap->flags &= ~kBmapLostCubeMap;
            Bmap_Convert(bitmap, kConvertCubeMap);
        }
    }
    // Reached for an existing texture too, so a bitmap first used as it is can still get its alpha
    // later.
    if (alpha_mode != kAlphaAsIs && !(bitmap->flags & kBmapAlphaDone)) Bmap_MakeAlphaTexture(bitmap, alpha_mode);
    return bitmap->texture;
}

IDirect3DTexture9* Bmap_GetPlainTexture(BMAP* bitmap) {
    IDirect3DBaseTexture9* texture = Bmap_GetTexture(bitmap);
    return texture && !(bitmap->flags & kBmapCubeMap) ? static_cast<IDirect3DTexture9*>(texture) : nullptr;
}

bool Bmap_MakeAlphaTexture(BMAP* bitmap, int alpha_mode) {
    const bool has_alpha = bitmap->flags & kBmapAlpha;
    if (!bitmap->pixels && !has_alpha && !PictureOnlyInTexture(bitmap)) {
        // Marked as done before the error is raised, so that Bmap_GetTexture does not report it
        // again for every use.
        bitmap->flags |= kBmapAlphaDone;
        Err_Raise(kErrCreateAlpha, NameOf(bitmap));
        return !Engine_Aborting();
    }

    const uint32_t wanted = has_alpha ? 0u : alpha_mode == kAlphaColorKey ? kBmapColorKey : kBmapNeedsAlpha;
    const BitmapLockPause pause(bitmap);
    // The texture is replaced just when it is missing or was made without the wanted flag. A
    // second call with another strength finds kBmapNeedsAlpha set and goes straight to rewriting
    // the alpha channel.
    if (!bitmap->texture || (bitmap->flags & wanted) != wanted) {
        bitmap->flags |= wanted;
        if (PictureOnlyInTexture(bitmap)) {
            AddAlphaFromTexture(bitmap);
        } else {
            Tex_Create(bitmap);
        }
    }
    // The pointer is read again here because the step above may have replaced the texture, or
    // failed and left none.
    if (alpha_mode != kAlphaColorKey && bitmap->texture) {
        WriteBrightnessAlpha(*bitmap->texture, alpha_mode);
    }
    bitmap->flags |= kBmapAlphaDone;
    return true;
}

}  // namespace tesmar
