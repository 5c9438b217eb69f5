// Locks a bitmap's texture for scripts, and reads and writes its pixels without ever leaving the locked surface.
#include <algorithm>
#include <cstring>

#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/state/draw_call.h"

namespace tesmar {
namespace {

// Locking stores the surface's address and pitch in the bitmap, and the pixel functions work
// through those two fields; a null `locked_bits` means unlocked. A bitmap with kBmapSurface holds
// a Direct3D surface in `pixels`, others use the first level of their texture, and cube maps
// cannot be locked. `BitmapLockPause` lifts a lock for the length of a scope, so that Direct3D can
// use the surface meanwhile.
SurfacePtr LockableSurface(const BMAP* bitmap) {
    if (bitmap->flags & kBmapSurface) return SurfacePtr::Share(reinterpret_cast<IDirect3DSurface9*>(bitmap->pixels));
    if (!bitmap->texture || (bitmap->flags & kBmapCubeMap)) return nullptr;
    return Tex_Surface(*bitmap->texture);
}

bool HasLockedPixels(const BMAP* bitmap) { return bitmap->locked_bits && bitmap->texture_bytes_per_pixel > 0; }

/// The bytes of a pixel that a 32-bit word stands for; empty if there is no such pixel.
std::span<uint8_t> PixelBytes(const BMAP* bitmap, int x, int y) {
    if (!HasLockedPixels(bitmap)) return {};
    const ScreenSize size =
        (bitmap->flags & kBmapSurface) ? Surface_Size(*LockableSurface(bitmap)) : Tex_SurfaceSize(bitmap);
    if (x < 0 || y < 0 || x >= size.width || y >= size.height) return {};
    // Rows are `pitch` bytes apart, which can be more than the pixels fill. With a pitch of 256
    // and 2 bytes a pixel, (3, 2) lies at 512 + 6 = 518.
    return {bitmap->locked_bits + y * bitmap->pitch + x * bitmap->texture_bytes_per_pixel,
            std::min<size_t>(bitmap->texture_bytes_per_pixel, sizeof(uint32_t))};
}

}  // namespace

uint8_t* Bmap_LockSurface(BMAP* bitmap) {
    // Locks are not counted: a second call gives the same address, and a single unlock ends both.
    if (bitmap->locked_bits) return bitmap->locked_bits;
    D3D_DrawPrimitive();  // queued quads show the pixels as they were
    const SurfacePtr surface = LockableSurface(bitmap);
    D3DLOCKED_RECT locked;
    if (!surface || FAILED(surface->LockRect(&locked, nullptr, 0))) return nullptr;
    bitmap->pitch = locked.Pitch;
    bitmap->locked_bits = static_cast<uint8_t*>(locked.pBits);
    return bitmap->locked_bits;
}

void Bmap_UnlockSurface(BMAP* bitmap) {
    if (!std::exchange(bitmap->locked_bits, nullptr)) return;
    if (const SurfacePtr surface = LockableSurface(bitmap)) surface->UnlockRect();
}

BitmapLockPause::BitmapLockPause(BMAP* bitmap) : locked_(bitmap && bitmap->locked_bits ? bitmap : nullptr) {
    if (locked_) Bmap_UnlockSurface(locked_);
}

BitmapLockPause::~BitmapLockPause() {
    // The new lock may give another address and pitch, so pointers from before the pause are
    // stale. If the texture has become a cube map, the bitmap stays unlocked.
    if (locked_) Bmap_LockSurface(locked_);
}

uint32_t Bmap_ReadPixel(const BMAP* bitmap, int x, int y) {
    // Starts at zero because a 2-byte pixel fills just the low 16 bits, and one outside the
    // surface fills nothing.
    uint32_t pixel = 0;
    std::ranges::copy(PixelBytes(bitmap, x, y), reinterpret_cast<uint8_t*>(&pixel));
    return pixel;
}

bool Bmap_WritePixel(BMAP* bitmap, int x, int y, uint32_t pixel) {
    const std::span<uint8_t> bytes = PixelBytes(bitmap, x, y);
    std::copy_n(reinterpret_cast<const uint8_t*>(&pixel), bytes.size(), bytes.begin());
    return !bytes.empty();
}

bool Bmap_FillPixels(BMAP* bitmap, uint32_t pixel) {
    if (!HasLockedPixels(bitmap)) return false;
    const ScreenSize size = Tex_ImageSize(bitmap);
    const size_t row_bytes = size.width * bitmap->texture_bytes_per_pixel;
    uint8_t* first_row = bitmap->locked_bits;
    // `Bmap_WritePixel` sets at most 4 bytes, so this clears the rest of any wider pixel.
    std::memset(first_row, 0, row_bytes);
    for (int x = 0; x < size.width; ++x) Bmap_WritePixel(bitmap, x, 0, pixel);
    // Copies the finished first row without touching the padding up to `pitch`.
    for (int y = 1; y < size.height; ++y) std::memcpy(first_row + y * bitmap->pitch, first_row, row_bytes);
    return true;
}

}  // namespace tesmar
