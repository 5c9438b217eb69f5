// Render target 0 nests two bitmaps deep. A third takes the place of the first, but the screen's own surfaces are
// always kept, so there is always a way back.
#include "gfx/bitmap/render_target.h"

#include <algorithm>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/convert.h"
#include "gfx/bitmap/surface.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/caps.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/state/render_state.h"
#include "gfx/state/viewport.h"

namespace tesmar {
namespace {

struct Target {
    TexturePtr texture;  ///< null for the screen
    SurfacePtr color;
    SurfacePtr depth;
    ScreenSize size;
};

struct Targets {
    std::optional<Target> screen;  ///< while a bitmap is target 0
    std::optional<Target> outer;
    std::optional<Target> current;
    SurfacePtr depth_target;
    std::optional<ScreenSize> bitmap_depth_size;  ///< if the depth target was made for a bitmap
};
Targets targets;

ScreenSize Smaller(ScreenSize a, ScreenSize b) { return {std::min(a.width, b.width), std::min(a.height, b.height)}; }

bool MakeDepthTarget(ScreenSize size) {
    IDirect3DDevice9* device = D3D_GetDevice();
    engine.render_zbuffer = nullptr;
    targets.depth_target.Reset();
    SurfacePtr in_use;
    if (!D3D_Check(device->GetDepthStencilSurface(in_use.Put()), "ZTARG")) return false;
    const HRESULT result =
        device->CreateDepthStencilSurface(size.width, size.height, Surface_Describe(*in_use).Format,
                                          D3DMULTISAMPLE_NONE, 0, FALSE, targets.depth_target.Put(), nullptr);
    engine.render_zbuffer = targets.depth_target.Get();
    return D3D_Check(result, "ZTARG");
}

/// Replaces the bitmap's texture by one that can be rendered into, of the bitmap's own size.
bool MakeTargetTexture(BMAP* bitmap, bool keep_image) {
    ScreenSize size = {std::max(bitmap->width, 1), std::max(bitmap->height, 1)};
    if (!targets.depth_target) size = Smaller(size, {Video_Width(), Video_Height()});
    const bool cube = bitmap->flags & kBmapCubeMap;
    const auto format = static_cast<D3DFORMAT>(bitmap->texture_format);
    HRESULT result;
    TexturePtr texture = cube ? Tex_NewCube(size.height, D3DUSAGE_RENDERTARGET, format, result)
                              : Tex_New(size, 1, D3DUSAGE_RENDERTARGET, format, result);
    if (!D3D_Check(result, "TXTARG")) return false;

    if (!cube) {
        const SurfacePtr surface = Tex_Surface(*texture);
        size = Surface_Size(*surface);
        D3D_GetDevice()->ColorFill(surface.Get(), nullptr, 0);
        if (keep_image) {
            Bmap_UnlockSurface(bitmap);
            const RECT common = Surface_Rect(Smaller(size, Tex_SurfaceSize(bitmap)));
            Surface_Copy(*surface, &common, *Tex_Surface(*bitmap->texture), &common, D3DX_FILTER_NONE);
        }
    }
    bitmap->texture_width = size.width;
    bitmap->texture_height = size.height;
    Tex_Install(bitmap, std::move(texture));
    // Adding alpha would make the texture anew, from pixels that know nothing of what was rendered.
    bitmap->flags |= kBmapAlphaDone;
    return true;
}

/// Makes the device draw into `targets.current`, or into the screen if that is empty.
bool BindCurrent() {
    const Target& target = targets.current ? *targets.current : *targets.screen;
    IDirect3DDevice9* device = D3D_GetDevice();
    const bool bound = D3D_Check(device->SetRenderTarget(0, target.color.Get()), "RTARGET") &&
                       D3D_Check(device->SetDepthStencilSurface(target.depth.Get()), "ZTARG2");
    if (!targets.current) targets.screen.reset();
    D3D_SetViewportScreen();
    return bound;
}

bool Enter(IDirect3DBaseTexture9* texture, SurfacePtr color) {
    if (!targets.screen) {
        Target& screen = targets.screen.emplace();
        D3D_GetDevice()->GetRenderTarget(0, screen.color.Put());
        D3D_GetDevice()->GetDepthStencilSurface(screen.depth.Put());
    }
    // A texture cannot share the depth surface of a multisampled screen.
    if (ev::d3d_antialias != 0 && !targets.depth_target) D3D_MakeDepthTarget(nullptr);

    const SurfacePtr depth = targets.depth_target ? targets.depth_target : targets.screen->depth;
    const ScreenSize size = depth ? Smaller(Surface_Size(*color), Surface_Size(*depth)) : Surface_Size(*color);
    targets.outer = std::exchange(targets.current, Target{TexturePtr::Share(texture), std::move(color), depth, size});
    return BindCurrent();
}

bool Leave() {
    if (!targets.screen) return true;
    targets.current = std::exchange(targets.outer, std::nullopt);
    return BindCurrent();
}

bool Bind(BMAP* bitmap, int mode, int target) {
    if (!bitmap) return target == 0 ? Leave() : SUCCEEDED(D3D_GetDevice()->SetRenderTarget(target, nullptr));
    if (!Bmap_GetTexture(bitmap)) return false;
    if (!(bitmap->flags & kBmapRenderTarget) && !MakeTargetTexture(bitmap, mode == kTargetKeepImage)) return false;

    D3D_UnbindTexture(bitmap->texture);
    SurfacePtr surface = Tex_Surface(*bitmap->texture, 0, static_cast<D3DCUBEMAP_FACES>(Bmap_CubeFaceOfCell(mode)));
    if (target == 0) return Enter(bitmap->texture, std::move(surface));
    return D3D_Check(D3D_GetDevice()->SetRenderTarget(target, surface.Get()), "RTARGET");
}

}  // namespace

bool Bmap_RenderTarget(BMAP* bitmap, int mode, int target) {
    // Beginning a scene is what recovers a lost device; until then nothing can be made in the default pool.
    if (target < 0 || target >= D3D_Caps().max_render_targets || !D3D_BeginScene()) return false;
    D3D_EndScene();
    const bool bound = Bind(bitmap, mode, target);
    return D3D_BeginScene() && bound;
}

bool RenderTarget_Set(BMAP* bitmap, bool on, int mode, int target) {
    return !bitmap || Bmap_RenderTarget(on ? bitmap : nullptr, mode, target);
}

ScreenSize RenderTarget_Size() {
    return targets.current ? targets.current->size : ScreenSize{Video_Width(), Video_Height()};
}

IDirect3DBaseTexture9* D3D_RenderTargetTexture() { return targets.current ? targets.current->texture.Get() : nullptr; }

bool D3D_MakeDepthTarget(const BMAP* bitmap) {
    if (!D3D_EnsureVideo()) return false;
    targets.bitmap_depth_size.reset();
    if (bitmap) targets.bitmap_depth_size = {std::max(bitmap->width, 1), std::max(bitmap->height, 1)};
    return MakeDepthTarget(targets.bitmap_depth_size.value_or(ScreenSize{Video_Width(), Video_Height()}));
}

void RenderTarget_ReleaseAll() {
    IDirect3DDevice9* device = D3D_GetDevice();
    for (int target = 1; target < D3D_Caps().max_render_targets; ++target) device->SetRenderTarget(target, nullptr);
    if (targets.screen) {
        device->SetRenderTarget(0, targets.screen->color.Get());
        device->SetDepthStencilSurface(targets.screen->depth.Get());
    }
    targets = {.bitmap_depth_size = targets.bitmap_depth_size};
    engine.render_zbuffer = nullptr;
}

void RenderTarget_Restore() {
    if (targets.bitmap_depth_size) MakeDepthTarget(*targets.bitmap_depth_size);
}

void RenderTarget_Reset() { targets = {}; }

}  // namespace tesmar
