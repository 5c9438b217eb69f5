// Helpers over Direct3D's textures and surfaces, for the code in this folder.
#pragma once

#include <d3dx9.h>

#include <optional>

#include "formats/image/image.h"
#include "formats/image/texels.h"
#include "gfx/screen_rect.h"
#include "platform/com_ptr.h"

namespace tesmar {

struct BMAP;

using SurfacePtr = ComPtr<IDirect3DSurface9>;
using TexturePtr = ComPtr<IDirect3DBaseTexture9>;

/// A new texture, or null and the reason in `result`. A format that the device lacks gives way to the nearest it has. A
/// render target lives in the default pool, any other texture in the managed one.
TexturePtr Tex_New(ScreenSize size, int levels, DWORD usage, D3DFORMAT format, HRESULT& result);
TexturePtr Tex_NewCube(int edge, DWORD usage, D3DFORMAT format, HRESULT& result);

/// Makes `texture` the bitmap's, in place of any other, and brings its format, levels, corners, pool flags and the
/// memory statistics up to date. `texture_width` and `texture_height` must be set.
void Tex_Install(BMAP* bitmap, TexturePtr texture);

/// Sets kBmapAlpha for as long as the bitmap has its present texture.
void Tex_LendAlphaFlag(BMAP* bitmap);

/// A level of a plain texture, or of one face of a cube.
SurfacePtr Tex_Surface(IDirect3DBaseTexture9& texture, int level = 0,
                       D3DCUBEMAP_FACES face = D3DCUBEMAP_FACE_POSITIVE_X);

/// Fills the levels below `source_level` from that one.
HRESULT Tex_FilterLevels(IDirect3DBaseTexture9& texture, int source_level = 0);

/// The D3DXIMAGE_FILEFORMAT for a name's extension, or nothing if the engine writes no such files.
std::optional<D3DXIMAGE_FILEFORMAT> Tex_FileFormatForName(const char* name);

D3DSURFACE_DESC Surface_Describe(IDirect3DSurface9& surface);
ScreenSize Surface_Size(IDirect3DSurface9& surface);

inline RECT Surface_Rect(ScreenSize size) { return {0, 0, size.width, size.height}; }

/// Copies and converts; a null rectangle is the whole surface.
HRESULT Surface_Copy(IDirect3DSurface9& target, const RECT* to, IDirect3DSurface9& source, const RECT* from,
                     DWORD filter);

/// A surface in system memory, in any format.
SurfacePtr Surface_NewScratch(ScreenSize size, D3DFORMAT format);

/// The rectangle `from` of any surface, scaled to `size` and converted to a format that is not compressed.
std::optional<PixelBuffer> Surface_Read(IDirect3DSurface9& surface, const RECT* from, ScreenSize size,
                                        D3DFORMAT format);

/// Writes a surface to a file in the format of its extension.
HRESULT Surface_Save(IDirect3DSurface9& surface, const char* path, bool with_alpha);

/// The engine's palette as D3DX wants it.
const PALETTEENTRY* Surface_Palette();

/// Keeps a whole surface locked.
class SurfaceLock {
public:
    explicit SurfaceLock(SurfacePtr surface, DWORD flags = 0);
    ~SurfaceLock();
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    explicit operator bool() const { return grid_.bits != nullptr; }
    const TexelGrid& Grid() const { return grid_; }
    D3DFORMAT Format() const { return format_; }

    /// The number and the size of the rows that hold data; in a compressed format a row is one of blocks.
    int RowCount() const;
    size_t RowBytes() const;

private:
    SurfacePtr surface_;
    TexelGrid grid_;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
};

}  // namespace tesmar
