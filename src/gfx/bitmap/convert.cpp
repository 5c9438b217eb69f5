// Each conversion makes a new texture from the old one and installs it only when it is complete, so a failure leaves
// the bitmap as it was.
#include "gfx/bitmap/convert.h"

#include <algorithm>

#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/d3d_error.h"

namespace tesmar {
namespace {

// Replaces a bitmap's texture by a reformatted, mipmapped, relief or cube version of it, and
// copies areas between textures. `Bmap_Convert` lifts any script lock, then picks a maker by mode;
// a maker fills a new texture from the first level of the old one and passes it to `Tex_Install`.
// `Bmap_Blit` works in place on the first level instead, after checking both areas against their
// surfaces. The face table gives the order of a strip's cells to `MakeCubeMap` and
// `Bmap_CubeFaceOfCell`.
constexpr int kCubeFaces = 6;
constexpr D3DCUBEMAP_FACES kStripFaces[kCubeFaces] = {D3DCUBEMAP_FACE_NEGATIVE_X, D3DCUBEMAP_FACE_POSITIVE_Z,
                                                      D3DCUBEMAP_FACE_POSITIVE_X, D3DCUBEMAP_FACE_NEGATIVE_Z,
                                                      D3DCUBEMAP_FACE_NEGATIVE_Y, D3DCUBEMAP_FACE_POSITIVE_Y};

D3DFORMAT FormatOf(const BMAP* bitmap) { return static_cast<D3DFORMAT>(bitmap->texture_format); }

/// Copies the first level into a new texture, and filters the others from it.
bool Reformat(BMAP* bitmap, D3DFORMAT format, int levels) {
    HRESULT result;
    TexturePtr texture = Tex_New(Tex_SurfaceSize(bitmap), levels, 0, format, result);
    if (!D3D_Check(result, "TXFORM")) return false;
    result = Surface_Copy(*Tex_Surface(*texture), nullptr, *Tex_Surface(*bitmap->texture), nullptr, D3DX_FILTER_NONE);
    if (!D3D_Check(result, "TXFORM2")) return false;
    // The smaller levels are computed from the first, so this has to follow the copy.
    Tex_FilterLevels(*texture);
    Tex_Install(bitmap, std::move(texture));
    return true;
}

bool MakeMipmaps(BMAP* bitmap) {
    const int wanted = Var_ToInt(ev::mip_levels);
    // With enough levels already, the texture is kept and only filtered again: 4 levels with 3
    // wanted stay 4, while 1 level with 3 wanted needs a new texture.
    if (bitmap->mip_levels >= wanted) return SUCCEEDED(Tex_FilterLevels(*bitmap->texture));
    bitmap->flags |= kBmapMipmaps;
    return Reformat(bitmap, FormatOf(bitmap), wanted);
}

bool MakeCubeMap(BMAP* bitmap) {
    const ScreenSize size = Tex_SurfaceSize(bitmap);
    const int edge = size.height;
    HRESULT result;
    TexturePtr cube = Tex_NewCube(edge, 0, FormatOf(bitmap), result);
    if (FAILED(result)) return false;

    // A texture that is too narrow for a strip makes an empty cube, to be rendered into.
    const SurfacePtr strip = Tex_Surface(*bitmap->texture);
    // The faces are squares as high as the texture. At a height of 64 the strip needs a width of
    // 384, and cell 2 takes x from 128 to 192 for the +X face; anything further right than 384 is
    // ignored.
    for (int cell = 0; cell < kCubeFaces && size.width >= kCubeFaces * edge; ++cell) {
        const RECT from = {cell * edge, 0, (cell + 1) * edge, edge};
        if (FAILED(Surface_Copy(*Tex_Surface(*cube, 0, kStripFaces[cell]), nullptr, *strip, &from, D3DX_FILTER_NONE))) {
            return false;
        }
    }
    Tex_Install(bitmap, std::move(cube));
    return true;
}

/// Reads the texture as heights, and replaces it by their normals or slopes.
bool MakeReliefMap(BMAP* bitmap, bool normals, float strength) {
    const ScreenSize size = Tex_SurfaceSize(bitmap);
    auto heights = Surface_Read(*Tex_Surface(*bitmap->texture), nullptr, size, D3DFMT_A8R8G8B8);
    const D3DFORMAT format = normals ? D3DFMT_A8R8G8B8 : D3DFMT_V8U8;
    HRESULT result;
    TexturePtr texture = Tex_New(size, normals ? bitmap->mip_levels : 1, 0, format, result);
    if (!heights || (normals ? !D3D_Check(result, "TXBUMP") : FAILED(result))) return false;
    {
        // The lock ends with this block, because the levels can be filtered only once the surface
        // is unlocked.
        const SurfaceLock lock(Tex_Surface(*texture));
        // The texel writers lay out their output for exactly this format, so a texture that came
        // out in another one is given up.
        if (lock.Format() != format) return false;
        const TexelGrid source = {heights->pixels.data(), static_cast<int>(heights->RowBytes()), size.width,
                                  size.height};
        normals ? Texels_NormalMap(source, lock.Grid(), strength) : Texels_BumpMap(source, lock.Grid());
    }
    Tex_FilterLevels(*texture);
    Tex_Install(bitmap, std::move(texture));
    // kBmapAlphaDone keeps alpha from being added later, which would make the texture anew from
    // the pixel buffer and lose the relief. The other flag makes a repeated conversion return
    // early.
    bitmap->flags |= kBmapAlphaDone | (normals ? kBmapNormalMap : kBmapBumpMap);
    return true;
}

/// Nothing if the area does not lie wholly on the surface.
std::optional<RECT> RectOn(IDirect3DSurface9& surface, const BlitArea& area) {
    const ScreenSize size = Surface_Size(surface);
    // Subtracting from the size cannot overflow once x and y are known not to be negative, whereas
    // x + width could for a huge width.
    const bool inside = area.x >= 0 && area.y >= 0 && area.width > 0 && area.height > 0 &&
                        area.width <= size.width - area.x && area.height <= size.height - area.y;
    if (!inside) return std::nullopt;
    return RECT{area.x, area.y, area.x + area.width, area.y + area.height};
}

}  // namespace

// The render target code passes its mode through here unchecked, so a cell of -1 or 6 must not
// index outside the table; both give +Y.
int Bmap_CubeFaceOfCell(int cell) { return kStripFaces[cell >= 0 && cell < kCubeFaces ? cell : kCubeFaces - 1]; }

bool Bmap_Convert(BMAP* bitmap, int mode, float strength) {
    if (!Bmap_GetTexture(bitmap)) return false;
    if (bitmap->flags & kBmapCubeMap) return mode == kConvertCubeMap;
    const BitmapLockPause pause(bitmap);
    switch (mode) {
        case kConvertNormalMap:
        case kConvertBumpMap:
            // Either relief flag ends both modes, so asking for a bump map of a normal map
            // succeeds and changes nothing.
            return (bitmap->flags & (kBmapNormalMap | kBmapBumpMap)) ||
                   MakeReliefMap(bitmap, mode == kConvertNormalMap, strength);
        case kConvertMipmaps: return MakeMipmaps(bitmap);
        case kConvertCubeMap: return MakeCubeMap(bitmap);
        default:
            // Negative modes and 4 to 19 are refused. A mode of 21, D3DFMT_A8R8G8B8, goes to
            // `Reformat` as it is.
            return mode >= kConvertFirstFormat && Reformat(bitmap, static_cast<D3DFORMAT>(mode), bitmap->mip_levels);
    }
}

bool Bmap_Blit(BMAP* target, BMAP* source, BlitArea to, BlitArea from) {
    if (!Bmap_GetPlainTexture(source) || !Bmap_GetTexture(target)) return false;
    // If both are the same bitmap, the second pause finds it unlocked already and does nothing, so
    // it is locked again just once.
    const BitmapLockPause source_pause(source), target_pause(target);
    if (from.width == 0) from.width = source->width;
    if (from.height == 0) from.height = source->height;
    // The target's defaults come after the source's, since they take its final size: all zeros
    // with a 64 by 32 source copies 64 by 32.
    if (to.width == 0) to.width = from.width;
    if (to.height == 0) to.height = from.height;

    int64_t face = 0;
    if (target->flags & kBmapCubeMap) {
        // The width spans six faces: at 384, an x of 128 gives 2, which is used directly as a
        // D3DCUBEMAP_FACES value (+Y), not as a strip cell. The product is 64 bits wide so that a
        // large x cannot overflow.
        face = int64_t{to.x} * kCubeFaces / std::max(target->width, 1);
        // The sign needs its own test, because division rounds toward zero and an x of -10 would
        // otherwise select face 0.
        if (to.x < 0 || face >= kCubeFaces) return false;
        to.x = 0;
    }
    const SurfacePtr target_surface = Tex_Surface(*target->texture, 0, static_cast<D3DCUBEMAP_FACES>(face));
    SurfacePtr source_surface = Tex_Surface(*source->texture);
    const auto to_rect = RectOn(*target_surface, to);
    const auto from_rect = RectOn(*source_surface, from);
    if (!to_rect || !from_rect) return false;

    if (source == target) {  // a surface can be locked only once
        const SurfacePtr copy = Surface_NewScratch(Surface_Size(*source_surface), FormatOf(source));
        if (!copy || FAILED(Surface_Copy(*copy, nullptr, *source_surface, nullptr, D3DX_FILTER_NONE))) return false;
        source_surface = copy;
    }
    const DWORD filter = to.width == from.width && to.height == from.height ? D3DX_FILTER_NONE : D3DX_DEFAULT;
    return SUCCEEDED(Surface_Copy(*target_surface, &*to_rect, *source_surface, &*from_rect, filter));
}

}  // namespace tesmar
