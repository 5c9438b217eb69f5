// Fills a record from a whole sound file in memory: WAV samples are copied, Ogg Vorbis is decoded at once into 16-bit
// PCM, so that playing never decodes. The loaders neither keep nor free the file's bytes.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "media/sound/device.h"

namespace tesmar {

/// The result of a failed load, also kept in Snd_LastError with the reader's reason beside it.
inline constexpr int kSoundLoadError = 105;

/// 0, or kSoundLoadError with the record reset and marked kSoundLoadFailed. `mode` bits 8-15 become its mode byte.
int SndRec_LoadWav(SoundChannel& record, ByteSpan file, uint32_t mode);
int SndRec_LoadOgg(SoundChannel& record, ByteSpan file, uint32_t mode);

}  // namespace tesmar
