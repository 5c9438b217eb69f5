// The texture that a movie without a bitmap of its own plays into, shown over the whole screen.
#pragma once

struct IDirect3DTexture9;

namespace tesmar {

/// The texture, made for this size and colour depth unless it exists; the engine keeps the reference. Null without
/// video.
IDirect3DTexture9* VideoTex_Create(int width, int height, int bits);

void VideoTex_Release();

/// Draws the movie's frame, if there is a video texture.
void VideoTex_DrawFullscreen();

}  // namespace tesmar
