// The renderer that takes the place of a media graph's video renderer: it accepts 24-bit video, keeps each frame that
// is due in a buffer of its own, and lets the engine's thread copy the newest one into a texture. The streaming thread
// never touches Direct3D, so a texture that is freed or reset meanwhile cannot be written.
//
// It is a COM object of the filter graph (IBaseFilter with one input pin, "In"), released with the graph.
#pragma once

#include <windows.h>

#include <dshow.h>
#include <vfwmsgs.h>

#include <cstdint>
#include <vector>

namespace tesmar {

/// The newest frame: top-down blue, green, red rows of Frame_DibPitch(width) bytes.
struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rows;
};

class TextureRenderer;

/// Makes a renderer with one reference. `accept` is asked, on the thread that connects the graph, whether a video of
/// that size can be shown.
TextureRenderer* TextureRenderer_Create(bool (*accept)(void* context, int width, int height), void* context);

/// The filter as the graph takes it.
IBaseFilter* TextureRenderer_Filter(TextureRenderer* renderer);

/// Swaps the newest frame into `frame` if it is newer than the last taken; false otherwise.
bool TextureRenderer_TakeFrame(TextureRenderer* renderer, VideoFrame& frame);

/// The frames drawn and dropped so far.
uint32_t TextureRenderer_FrameCount(TextureRenderer* renderer);

/// Tells the renderer that the stream's sound plays too, so that it keeps pace with it by dropping late frames.
void TextureRenderer_SetHasSound(TextureRenderer* renderer, bool has_sound);

/// Releases the reference of TextureRenderer_Create.
void TextureRenderer_Release(TextureRenderer* renderer);

/// The renderer's class: {574EE117-FC31-4DB6-8B1D-64940B9D51E3}.
extern const CLSID kTextureRendererClass;

}  // namespace tesmar
