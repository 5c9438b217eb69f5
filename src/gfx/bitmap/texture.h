// The texture of a bitmap: made on first use, in a format that suits the bitmap's pixels and flags.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/screen_rect.h"

struct IDirect3DBaseTexture9;
struct IDirect3DTexture9;

namespace tesmar {

struct BMAP;

/// Alpha modes. Any other number computes alpha from brightness, with that strength; a negative one inverts it.
inline constexpr int kAlphaAsIs = 0;
inline constexpr int kAlphaColorKey = 1;

/// The bitmap's texture, made if need be; the bitmap keeps the reference. Null for null and without video. The alpha
/// mode takes effect once, and not at all on an image that has its own alpha.
IDirect3DBaseTexture9* Bmap_GetTexture(BMAP* bitmap, int alpha_mode = kAlphaAsIs);

/// As `Bmap_GetTexture`, but null for a cube map.
IDirect3DTexture9* Bmap_GetPlainTexture(BMAP* bitmap);

/// Writes the texture's alpha channel by the mode. False after error 1553 has stopped the engine.
bool Bmap_MakeAlphaTexture(BMAP* bitmap, int alpha_mode);

/// Makes the texture anew; in `format`, a D3DFORMAT, unless that is 0.
bool Tex_Create(BMAP* bitmap, uint32_t format = 0);

/// Releases the texture, unless the bitmap is null or has one of `keep_flags`. The next use makes it again.
void Tex_Release(BMAP* bitmap, uint32_t keep_flags = 0);

/// `Tex_Release` for every bitmap that has a texture, listed or not.
void Bmap_ReleaseTextures(uint32_t keep_flags);

/// The real size of the first level, which the device's limit can make smaller than the bitmap's fields say.
ScreenSize Tex_SurfaceSize(const BMAP* bitmap);

/// The size of the part of the first level that the image covers.
ScreenSize Tex_ImageSize(const BMAP* bitmap);

/// Locks the first level for reading and writing, and sets `pitch` and `locked_bits`. Null without a texture, for a
/// cube map and for a render target.
uint8_t* Bmap_LockSurface(BMAP* bitmap);
void Bmap_UnlockSurface(BMAP* bitmap);

/// Lifts a script's lock for as long as it lives, because a locked surface can be neither copied nor replaced, and
/// then locks whatever first level the bitmap has by then: a lock holds until the script's own `bmap_unlock`.
class BitmapLockPause {
public:
    explicit BitmapLockPause(BMAP* bitmap);
    ~BitmapLockPause();
    BitmapLockPause(const BitmapLockPause&) = delete;
    BitmapLockPause& operator=(const BitmapLockPause&) = delete;

private:
    BMAP* locked_;  ///< null if the bitmap was not locked
};

/// The raw pixel of a locked bitmap, or the first four bytes of a wider one. 0 outside the surface, and if the bitmap
/// is not locked or is compressed.
uint32_t Bmap_ReadPixel(const BMAP* bitmap, int x, int y);

/// Writes what `Bmap_ReadPixel` reads; false where that gives 0 for want of a pixel.
bool Bmap_WritePixel(BMAP* bitmap, int x, int y, uint32_t pixel);

/// Fills the image of a locked bitmap with a raw pixel; false if it is not locked or is compressed.
bool Bmap_FillPixels(BMAP* bitmap, uint32_t pixel);

/// Replaces the image by a file that D3DX reads, named by its path. The new image is scaled to the size of the old
/// texture unless `keep_file_size` is set.
bool Bmap_LoadImage(BMAP* bitmap, const char* path, bool keep_file_size);

/// Gives a bitmap without pixels its image from a file in memory that D3DX reads: the part of the bitmap's own size
/// that starts at column `x_offset`. The bitmap keeps it in a heap block; no device is opened if video is off.
bool Bmap_LoadImage(BMAP* bitmap, std::span<const uint8_t> file, int x_offset);

/// Writes the texture to a file whose extension is bmp, jpg, tga, png or dds.
bool Bmap_Save(BMAP* bitmap, const char* path);

/// The smallest power of two that is not below `n`; but 1 gives 2, and 0 gives 1.
int NextPow2(int n);

}  // namespace tesmar
