// D3DX does the converting and scaling. It also reaches surfaces that cannot be locked, such as render targets.
#include "gfx/bitmap/surface.h"

#include "base/text.h"
#include "gfx/device/device.h"
#include "gfx/device/formats.h"
#include "gfx/device/palette.h"

namespace tesmar {
namespace {

// Wraps the Direct3D and D3DX calls that create, measure, copy and lock surfaces. Surface_Copy
// passes the engine's palette for the source, so paletted pixels come out in their real colours.
// Surface_Read builds on it: it copies into a scratch surface, locks that through SurfaceLock and
// packs the rows into a PixelBuffer. SurfaceLock counts rows in pixels or, for a compressed
// format, in blocks, so that one loop serves both kinds.
constexpr int kBlockSize = 4;

// Direct3D 9 accepts render targets in the default pool alone, and their contents are lost with a
// device reset. Managed textures are restored by the runtime.
D3DPOOL PoolFor(DWORD usage) { return (usage & D3DUSAGE_RENDERTARGET) ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED; }

// Rounds up, because a partly covered block is stored whole: 5 pixels give (5 + 3) / 4 = 2 blocks,
// and a level 1 pixel wide still takes one.
int BlockCount(int pixels) { return (pixels + kBlockSize - 1) / kBlockSize; }

}  // namespace

TexturePtr Tex_New(ScreenSize size, int levels, DWORD usage, D3DFORMAT format, HRESULT& result) {
    IDirect3DTexture9* texture = nullptr;
    result =
        D3DXCreateTexture(D3D_GetDevice(), size.width, size.height, levels, usage, format, PoolFor(usage), &texture);
    return TexturePtr::Adopt(texture);
}

TexturePtr Tex_NewCube(int edge, DWORD usage, D3DFORMAT format, HRESULT& result) {
    IDirect3DCubeTexture9* texture = nullptr;
    result = D3DXCreateCubeTexture(D3D_GetDevice(), edge, 1, usage, format, PoolFor(usage), &texture);
    return TexturePtr::Adopt(texture);
}

SurfacePtr Tex_Surface(IDirect3DBaseTexture9& texture, int level, D3DCUBEMAP_FACES face) {
    SurfacePtr surface;
    if (texture.GetType() == D3DRTYPE_CUBETEXTURE) {
        static_cast<IDirect3DCubeTexture9&>(texture).GetCubeMapSurface(face, level, surface.Put());
    } else {
        static_cast<IDirect3DTexture9&>(texture).GetSurfaceLevel(level, surface.Put());
    }
    return surface;
}

HRESULT Tex_FilterLevels(IDirect3DBaseTexture9& texture, int source_level) {
    // The last level has nothing below it: with 3 levels and source level 2, 3 <= 3 ends here with
    // success.
    if (static_cast<int>(texture.GetLevelCount()) <= source_level + 1) return S_OK;
    return D3DXFilterTexture(&texture, nullptr, source_level, D3DX_DEFAULT);
}

D3DSURFACE_DESC Surface_Describe(IDirect3DSurface9& surface) {
    D3DSURFACE_DESC description = {};
    surface.GetDesc(&description);
    return description;
}

ScreenSize Surface_Size(IDirect3DSurface9& surface) {
    const D3DSURFACE_DESC description = Surface_Describe(surface);
    return {static_cast<int>(description.Width), static_cast<int>(description.Height)};
}

HRESULT Surface_Copy(IDirect3DSurface9& target, const RECT* to, IDirect3DSurface9& source, const RECT* from,
                     DWORD filter) {
    return D3DXLoadSurfaceFromSurface(&target, nullptr, to, &source, Surface_Palette(), from, filter, 0);
}

SurfacePtr Surface_NewScratch(ScreenSize size, D3DFORMAT format) {
    SurfacePtr surface;
    D3D_GetDevice()->CreateOffscreenPlainSurface(size.width, size.height, format, D3DPOOL_SCRATCH, surface.Put(),
                                                 nullptr);
    return surface;
}

std::optional<PixelBuffer> Surface_Read(IDirect3DSurface9& surface, const RECT* from, ScreenSize size,
                                        D3DFORMAT format) {
    const SurfacePtr copy = Surface_NewScratch(size, format);
    const ScreenSize source_size =
        from ? ScreenSize{from->right - from->left, from->bottom - from->top} : Surface_Size(surface);
    // Equal sizes need no filter, which keeps the texels exact; the triangle filter is for
    // scaling.
    const DWORD filter = source_size == size ? D3DX_FILTER_NONE : D3DX_FILTER_TRIANGLE;
    if (!copy || FAILED(Surface_Copy(*copy, nullptr, surface, from, filter))) return std::nullopt;
    const SurfaceLock lock(copy, D3DLOCK_READONLY);
    if (!lock) return std::nullopt;

    PixelBuffer image = {size.width, size.height, D3D_FormatBytes(format), D3D_FormatHasAlpha(format)};
    image.pixels.resize(image.RowBytes() * image.height);
    // The driver may pad its rows, so the pitch can exceed RowBytes; the buffer holds them without
    // gaps.
    Mem_CopyRows(image.pixels.data(), lock.Grid().bits, image.RowBytes(), image.height, lock.Grid().pitch);
    return image;
}

const PALETTEENTRY* Surface_Palette() { return reinterpret_cast<const PALETTEENTRY*>(Palette_Colors().data()); }

SurfaceLock::SurfaceLock(SurfacePtr surface, DWORD flags) : surface_(std::move(surface)) {
    D3DLOCKED_RECT locked;
    // After a failure grid_ has no bits. That makes the lock test false and keeps the destructor
    // from unlocking what was never locked.
    if (!surface_ || FAILED(surface_->LockRect(&locked, nullptr, flags))) return;
    const D3DSURFACE_DESC description = Surface_Describe(*surface_);
    grid_ = {static_cast<uint8_t*>(locked.pBits), locked.Pitch, static_cast<int>(description.Width),
             static_cast<int>(description.Height)};
    format_ = description.Format;
}

SurfaceLock::~SurfaceLock() {
    if (grid_.bits) surface_->UnlockRect();
}

int SurfaceLock::RowCount() const { return D3D_FormatBlockBytes(format_) ? BlockCount(grid_.height) : grid_.height; }

// For DXT1, with 8 bytes to a block, a width of 10 gives 3 blocks and so 24 bytes, whatever the
// pitch is.
size_t SurfaceLock::RowBytes() const {
    const int block_bytes = D3D_FormatBlockBytes(format_);
    return block_bytes ? BlockCount(grid_.width) * block_bytes : grid_.width * D3D_FormatBytes(format_);
}

}  // namespace tesmar
