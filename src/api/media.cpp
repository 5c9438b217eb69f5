// Script functions for media streams, whose handles are plain integers. A dedicated server plays nothing.
#include "generated/api/media.h"

#include "api/arguments.h"
#include "core/objects/strings.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "media/player/media.h"
#include "media/system/cd_audio.h"

namespace tesmar::api {
namespace {

constexpr uint32_t kVideoTarget = 0x20000;

var Open(const void* file, BMAP* target, var volume, bool loop) {
    if (Engine_IsDedicatedServer()) return 0;
    if (target && !ValidObject(target, ObjectKind::kBmap)) return 0;
    const char* name = Str_Arg(file);
    if (!name) return 0;
    if (target) {
        // Without video the bitmap gets no texture: a video is then refused as it connects, a sound plays.
        Bmap_GetPlainTexture(target);
        target->flags |= kVideoTarget;
    }
    return static_cast<var>(Media_Open(name, target, volume, loop));
}

var Control(var handle, MediaOperation operation) {
    return Engine_IsDedicatedServer() ? 0 : Media_Control(static_cast<uint32_t>(handle), operation);
}

}  // namespace

var media_play(const void* file, BMAP* target, var volume) { return Open(file, target, volume, false); }

var media_loop(const void* file, BMAP* target, var volume) { return Open(file, target, volume, true); }

var media_playing(var handle) { return Control(handle, MediaOperation::kPlaying); }

var media_start(var handle) { return Control(handle, MediaOperation::kStart); }

var media_pause(var handle) { return Control(handle, MediaOperation::kPause); }

var media_stop(var handle) { return Control(handle, MediaOperation::kStop); }

var media_tune(var handle, var volume, var speed, var balance) {
    if (Engine_IsDedicatedServer()) return 0;
    return static_cast<var>(Media_Tune(static_cast<uint32_t>(handle), volume, speed, balance));
}

var cd_play(var first, var last) { return Var_FromInt(CD_Play(Var_ToInt(first), Var_ToInt(last))); }

var cd_pause() {
    CD_Pause();
    return kDone;
}

var cd_start() {
    CD_Resume();
    return kDone;
}

var cd_track() { return Var_FromInt(CD_Track()); }

}  // namespace tesmar::api
