// BMAP, the engine's bitmap: an image in system memory, and the texture that is made from it on first use.
//
// Bitmaps of scripts are engine objects with a handle, kept in one list. Skins, level textures and glyph images are
// the same record outside that list; their owners make them with `Bmap_Init` and end them with `Bmap_FreePixels`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct ID3DXFont;
struct IDirect3DBaseTexture9;

namespace tesmar {

enum BmapFlag : uint32_t {
    kBmapStoredMipsMask = 0x3,  ///< with kBmapStoredMips: how many smaller levels follow the image
    kBmapAlpha = 0x100,
    kBmapCaptured = 0x200,    ///< the pixel buffer holds a copy of the screen
    kBmapStoredMips = 0x400,  ///< the pixel buffer holds smaller mip levels behind the image
    kBmapNormalMap = 0x1000,
    kBmapReloaded = 0x2000,  ///< `Bmap_LoadImage` replaced the image
    kBmapScript = 0x4000,    ///< counts in D3D_TEXBMAPS
    kBmapRenderTarget = 0x8000,
    kBmapStretched = 0x10000,  ///< the image covers the whole texture; counts in D3D_TEXSURFS
    kBmapAlphaDone = 0x20000,  ///< no alpha is computed from brightness any more
    kBmapMipmaps = 0x40000,    ///< the texture gets `mip_levels` levels
    kBmapColorKey = 0x80000,   ///< black is transparent
    kBmapNeedsAlpha = 0x100000,
    kBmapCubeMap = 0x200000,
    kBmapBumpMap = 0x400000,
    kBmapLostCubeMap = 0x800000,  ///< lost its cube texture with the device, and gets another on next use
    kBmapSubsetSkin = 0x2000000,  ///< a skin that triangles of its model lie on
    kBmapSurface = 0x4000000,     ///< a plugin has put a Direct3D surface in place of the pixels
    kBmapManaged = 0x8000000,     ///< the texture survives a device reset
    kBmapLightmap = 0x10000000,   ///< counts in D3D_TEXSMAPS; compressed under D3D_SHADOWDEPTH
    kBmapSkyFrame = 0x20000000,   ///< cut from a strip of frames; compressed under D3D_SKYDEPTH
    kBmapBlank = 0x40000000,      ///< made without an image; never compressed
    kBmapFileImage = 0x80000000,  ///< `pixels` is an undecoded file, and `format` its size
};

/// Values of `BMAP::format` that are not a number of bytes.
inline constexpr int32_t kBmapFormatHalf = 12;   ///< one 16-bit float
inline constexpr int32_t kBmapFormatFloat = 14;  ///< one 32-bit float

/// The handle word of a bitmap outside the list.
inline constexpr int32_t kUnlistedBmap = -1;

struct BMAP {
    int32_t handle;
    BMAP* next;
    const char* name;
    int32_t width;
    int32_t height;
    int32_t format;        ///< bytes per pixel of `pixels`, laid out as in `PixelBuffer`
    ID3DXFont* face_font;  ///< only in the glyph bitmap of a true-type FONT
    uint8_t* pixels;       ///< null for a blank bitmap
    uint32_t flags;
    IDirect3DBaseTexture9* texture;  ///< a cube texture with kBmapCubeMap, else a plain one
    float u1, v1, u2, v2;            ///< the centres of the image's first and last texel
    int32_t reserved[2];
    int32_t references;  ///< holders that took it by file name
    /// The size that texel positions are divided by. The real texture is smaller when the device demands it.
    int32_t texture_width;
    int32_t texture_height;
    int32_t texture_bytes_per_pixel;  ///< 0 when compressed
    int32_t row_length;               ///< pixels in a row of `pixels`, or 0 for `width`
    int32_t pitch;                    ///< bytes in a row of `locked_bits`
    int32_t mip_levels;
    uint32_t texture_format;  ///< a D3DFORMAT
    uint8_t* locked_bits;     ///< null unless locked
};
static_assert(sizeof(BMAP) == 100);
static_assert(offsetof(BMAP, width) == 12 && offsetof(BMAP, format) == 20 && offsetof(BMAP, pixels) == 28);
static_assert(offsetof(BMAP, flags) == 32 && offsetof(BMAP, texture) == 36 && offsetof(BMAP, u1) == 40);
static_assert(offsetof(BMAP, references) == 64 && offsetof(BMAP, texture_width) == 68);
static_assert(offsetof(BMAP, pitch) == 84 && offsetof(BMAP, locked_bits) == 96);

/// A part of an image file; a zero width or height stands for all of it.
struct ImageCell {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Fills in a zeroed record as a bitmap outside the list. Pixels in a heap block become the bitmap's own; any others,
/// such as those in the level arena, only have to outlive it.
void Bmap_Init(BMAP* bitmap, int width, int height, int format, uint8_t* pixels, uint32_t flags);

/// A listed bitmap loaded from `file`, or null after an error. `name` may be null; if a loaded bitmap has that name
/// already, it is the result.
BMAP* Bmap_Create(const char* file, const char* name = nullptr, ImageCell cell = {});

/// A listed bitmap without an image, in `static_memory` if that is given.
BMAP* Bmap_CreateBlank(int width, int height, int format, const char* name = nullptr, BMAP* static_memory = nullptr);

/// Gives a bitmap the image of "file", "file#x#y#w#h" or the blank "#WxH" and "#WxHxFORMAT". Returns null, or the text
/// of the script error that it raised.
const char* Bmap_Load(BMAP* bitmap, const char* source, ImageCell cell = {});

/// Reports a script error of the bitmap or font loader, and returns its title.
const char* Bmap_ReportError(const char* title, std::string_view text = {});

/// For a file name: the bitmap of that file, loaded if need be, with one more reference. For a plain name: the script's
/// bitmap, or null after "Bitmap unknown".
BMAP* Bmap_FindOrLoad(const char* name);

/// Whether `Bmap_FindOrLoad` takes this name for a file, so that its result must be given back with `Bmap_Release`.
bool Bmap_IsFileName(const char* name);

/// The object name of a bitmap or font that is known by its file: "wall_pcx" for "wall.pcx". Empty if it is too long.
std::string Bmap_NameForFile(std::string_view file);

/// Gives back a reference; the last one removes the bitmap. Does nothing for null or a bitmap without references.
void Bmap_Release(BMAP* bitmap);

/// The listed bitmap with the index of this handle, or null.
BMAP* Bmap_FromHandle(int32_t handle);

/// The newest listed bitmap, or null.
BMAP* Bmap_First();

/// Releases the texture, and frees the pixels if they are the bitmap's own.
void Bmap_FreePixels(BMAP* bitmap);

/// Frees the bitmap's pixels if they are its own, and gives it a copy of `pixels`, which may be empty. Of the flags
/// that describe the pixels, it keeps none but gets `flags`. The texture stays as it is.
void Bmap_ReplacePixels(BMAP* bitmap, std::span<const uint8_t> pixels, int format, uint32_t flags);

/// Ends a listed bitmap. Does nothing for null or an unlisted one.
void Bmap_Remove(BMAP* bitmap);

/// Listeners are told of each bitmap that `Bmap_Remove` is about to end, until `Bmap_FreeAll`.
void Bmap_AddRemoveListener(void (*listener)(BMAP* bitmap));

/// `bitmap` if it is at least as large as the screen. Otherwise it is removed, and a new blank one is returned.
BMAP* Bmap_ScreenSized(BMAP* bitmap);

/// `BMAP::format` for a script's format code such as 24 or 565; 0 for an unknown one.
int Bmap_BytesForFormat(int code);

/// Forgets the last decoded image, because a file was written that may be its source.
void Bmap_DropImageCache();

/// Ends every listed bitmap.
void Bmap_FreeAll();

}  // namespace tesmar
