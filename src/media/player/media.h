// Media files played through one DirectShow graph each, under handles that are never reused in a run. Video goes into
// a bitmap's texture, or into the engine's video texture, through TextureRenderer; sound plays through the graph's own
// renderer at a volume under midi_vol.
#pragma once

#include <cstdint>

#include "base/var.h"

struct IBasicAudio;
struct IGraphBuilder;
struct IMediaControl;
struct IMediaEventEx;
struct IMediaPosition;

namespace tesmar {

struct BMAP;
class TextureRenderer;

/// The record of one stream. Scripts see only the handle.
struct MediaRecord {
    uint32_t handle;  ///< 0x0F in the top byte, then a number that only grows
    MediaRecord* next;
    var volume;  ///< percent, as given last
    int32_t reserved;
    int32_t loop;
    TextureRenderer* renderer;  ///< null for sound alone
    IGraphBuilder* graph;
    IMediaControl* control;
    IMediaPosition* position;
    IMediaEventEx* events;
    IBasicAudio* audio;
};
static_assert(sizeof(MediaRecord) == 44);

/// Opens and starts a file, into a bitmap or, without one, the video texture. The handle, or 0 with the reason in
/// the log. media_handle gets a new handle.
uint32_t Media_Open(const char* file, BMAP* target, var volume, bool loop);

/// What Media_Control does.
enum class MediaOperation { kPlaying = 0, kStart = 1, kPause = 2, kStop = 3 };

/// Handle 0 with kStop ends every stream. Otherwise 0 for a handle that is not open; kPlaying gives 1 for sound alone
/// and the frames shown and dropped + 1 for video, as `var`s; the others give the handle.
var Media_Control(uint32_t handle, MediaOperation operation);

/// Changes a stream's volume, speed (percent) and balance; 0 leaves each. The handle, or 0.
uint32_t Media_Tune(uint32_t handle, var volume, var speed, var balance);

/// Once a frame: counts the streams, applies midi_vol, handles their events and copies their newest frames.
void Media_Update();

/// For the window's media message: handles the events of every stream.
void Media_DrainEvents();

/// Ends every stream; at engine close.
void Media_FreeAll();

/// Ends the streams that play into the bitmap, which is about to go.
void Media_ForgetBitmap(const BMAP* bitmap);

}  // namespace tesmar
