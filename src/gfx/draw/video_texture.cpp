// The texture belongs to a bitmap outside the list, which has no pixels: the media player writes straight into it.
#include "gfx/draw/video_texture.h"

#include <d3d9.h>

#include "gfx/bitmap/texture.h"
#include "gfx/device/device.h"
#include "gfx/draw/quad.h"
#include "gfx/state/presets.h"
#include "gfx/state/render_state.h"

namespace tesmar {
namespace {

BMAP movie;  // all zero while no movie plays

}  // namespace

IDirect3DTexture9* VideoTex_Create(int width, int height, int bits) {
    if (movie.width == 0) Bmap_Init(&movie, width, height, bits / 8, nullptr, kBmapBlank);
    return Bmap_GetPlainTexture(&movie);
}

void VideoTex_Release() {
    Bmap_FreePixels(&movie);
    movie = {};
}

void VideoTex_DrawFullscreen() {
    if (!movie.texture || !D3D_BeginScene()) return;
    D3D_State2D();
    D3D_SetStageOps(0, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
    D3D_SetBlendMode(BlendMode::Opaque, DepthMode::Off);
    D3D_SetTexture(0, movie.texture);
    Draw_QuadCore(&movie, {0, 0, Video_Width(), Video_Height()}, {}, 0xFFFFFFFF);
}

}  // namespace tesmar
