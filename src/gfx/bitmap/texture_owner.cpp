// Which bitmap holds which texture, and what that adds to the memory statistics. Skins and glyph images are in no list,
// so this table is also the only way to reach every texture when the device goes.
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/formats.h"
#include "gfx/state/render_state.h"

namespace tesmar {
namespace {

/// The flags that describe a texture rather than its bitmap.
constexpr uint32_t kTextureFlags = kBmapNormalMap | kBmapRenderTarget | kBmapAlphaDone | kBmapCubeMap | kBmapBumpMap;

struct TextureRecord {
    BMAP* owner;
    ScreenSize size;
    var* statistic;
    var bytes;
    bool lent_alpha_flag;
};
std::unordered_map<IDirect3DBaseTexture9*, TextureRecord> textures;

var* StatisticFor(const BMAP* bitmap) {
    if (bitmap->flags & kBmapScript) return &ev::d3d_texbmaps;
    if (bitmap->flags & kBmapStretched) return &ev::d3d_texsurfs;
    return (bitmap->flags & kBmapLightmap) ? &ev::d3d_texsmaps : &ev::d3d_texskins;
}

/// The bitmap's record; null if it has no texture, or one that a plugin gave it.
TextureRecord* RecordOf(const BMAP* bitmap) {
    const auto found = textures.find(bitmap->texture);
    return found != textures.end() ? &found->second : nullptr;
}

void Forget(IDirect3DBaseTexture9* texture) {
    if (const auto node = textures.extract(texture)) {
        *node.mapped().statistic = Var_Sub(*node.mapped().statistic, node.mapped().bytes);
    }
}

/// Releases the texture, and returns whether the bitmap's alpha flag came with it.
bool LetGo(BMAP* bitmap) {
    if (!bitmap->texture) return false;
    const TextureRecord* record = RecordOf(bitmap);
    const bool lent_alpha_flag = record && record->lent_alpha_flag;
    Bmap_UnlockSurface(bitmap);
    D3D_UnbindTexture(bitmap->texture);
    Forget(bitmap->texture);
    ReleaseAndClear(bitmap->texture);
    return lent_alpha_flag;
}

}  // namespace

void Tex_Install(BMAP* bitmap, TexturePtr texture) {
    const bool lent_alpha_flag = LetGo(bitmap);
    const D3DSURFACE_DESC level = Surface_Describe(*Tex_Surface(*texture));
    bitmap->mip_levels = static_cast<int>(texture->GetLevelCount());
    bitmap->texture = texture.Detach();
    bitmap->texture_format = level.Format;
    bitmap->texture_bytes_per_pixel = D3D_FormatBytes(level.Format);
    bitmap->flags &= ~(kBmapManaged | kBmapRenderTarget | kBmapCubeMap);
    bitmap->flags |= level.Pool == D3DPOOL_DEFAULT ? kBmapRenderTarget : kBmapManaged;
    if (bitmap->texture->GetType() == D3DRTYPE_CUBETEXTURE) bitmap->flags |= kBmapCubeMap;

    bitmap->u1 = 0.5f / static_cast<float>(bitmap->texture_width);
    bitmap->v1 = 0.5f / static_cast<float>(bitmap->texture_height);
    bitmap->u2 = (static_cast<float>(bitmap->width) - 0.5f) / static_cast<float>(bitmap->texture_width);
    bitmap->v2 = (static_cast<float>(bitmap->height) - 0.5f) / static_cast<float>(bitmap->texture_height);

    // A count of bytes, read as a var, is one of kilobytes.
    const uint32_t texels = level.Width * level.Height;
    const auto bytes =
        static_cast<var>(bitmap->texture_bytes_per_pixel ? texels * bitmap->texture_bytes_per_pixel : texels / 2);
    var* statistic = StatisticFor(bitmap);
    *statistic = Var_Add(*statistic, bytes);
    const ScreenSize size = {static_cast<int>(level.Width), static_cast<int>(level.Height)};
    textures[bitmap->texture] = {bitmap, size, statistic, bytes, lent_alpha_flag};
}

void Tex_LendAlphaFlag(BMAP* bitmap) {
    TextureRecord* record = RecordOf(bitmap);
    if (!record || (bitmap->flags & kBmapAlpha)) return;
    record->lent_alpha_flag = true;
    bitmap->flags |= kBmapAlpha;
}

void Tex_Release(BMAP* bitmap, uint32_t keep_flags) {
    if (!bitmap || !bitmap->texture || (bitmap->flags & keep_flags)) return;
    if (LetGo(bitmap)) bitmap->flags &= ~kBmapAlpha;
    bitmap->flags &= ~kTextureFlags;
}

void Bmap_ReleaseTextures(uint32_t keep_flags) {
    for (const auto& [texture, record] : std::vector(textures.begin(), textures.end())) {
        BMAP* bitmap = record.owner;
        if (bitmap->texture != texture) {  // a plugin has swapped it, and answers for both
            Forget(texture);
            continue;
        }
        if (bitmap->flags & keep_flags) continue;
        if (bitmap->flags & kBmapCubeMap) bitmap->flags |= kBmapLostCubeMap;
        Tex_Release(bitmap);
    }
}

ScreenSize Tex_SurfaceSize(const BMAP* bitmap) {
    if (const TextureRecord* record = RecordOf(bitmap)) return record->size;
    return bitmap->texture ? Surface_Size(*Tex_Surface(*bitmap->texture)) : ScreenSize{};
}

ScreenSize Tex_ImageSize(const BMAP* bitmap) {
    const ScreenSize surface = Tex_SurfaceSize(bitmap);
    if (bitmap->flags & kBmapStretched) return surface;
    const auto covered = [](int image, int nominal, int real) {
        return static_cast<int>(std::min<int64_t>(int64_t{image} * real / std::max(nominal, 1), real));
    };
    return {covered(bitmap->width, bitmap->texture_width, surface.width),
            covered(bitmap->height, bitmap->texture_height, surface.height)};
}

}  // namespace tesmar
