// The SOUND list, loading, and the conversions of script volumes into the channels' indexes.
#include "media/sound/sound.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/script_errors.h"
#include "core/files/files.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/object.h"
#include "core/options.h"
#include "core/state.h"
#include "media/sound/decode.h"
#include "media/sound/device.h"
#include "media/sound/levels.h"
#include "script/definitions/definition_loop.h"
#include "script/definitions/keywords.h"
#include "script/operands/pointers.h"
#include "script/text/params.h"

namespace tesmar {
namespace {

// Makes SOUND objects, loads their files into channel records, and turns script volumes and
// handles into calls on the device's channels. Sound_Create finds or makes the object and hands
// the file to Sound_Load; Sound_Play and Sound_Play3D then start that record under a handle. The
// list, the handle counters and the remove listeners sit in the one Sounds object behind State().
// Sound_Remove tells the listeners first, then frees the record and the object.
constexpr char kBeepName[] = "BEEP_SOUND";

struct Sounds {
    ObjectList<SOUND> list;
    SOUND* last = nullptr;
    SOUND* beep = nullptr;
    uint32_t play_counter = 0;
    // One below the first value, because the counter is raised before it is returned: the first
    // entity play gets 0x0E000000 itself.
    uint32_t entity_play_counter = kFirstEntityPlay - 1;
    bool enabled = true;
    // Stands for nothing applied yet. ApplyMixerLine ignores negative values, so the first volume
    // from 0 up differs from -1 and is sent.
    var applied_cd = -1;
    var applied_master = -1;
    var applied_midi = -1;
    MixerLines mixer;
    std::vector<void (*)(SOUND*)> remove_listeners;
};

Sounds& State() {
    static Sounds sounds;
    return sounds;
}

bool SoundOn() { return State().enabled && Options_Get().sound; }

std::optional<SoundKind> KindOf(std::string_view file) {
    const std::string_view extension = Path_Ext(file);
    if (Str_EqualNoCase(extension, "wav")) return SoundKind::kWav;
    if (Str_EqualNoCase(extension, "ogg")) return SoundKind::kOgg;
    return std::nullopt;
}

/// The name for messages: a SOUND made by snd_create has none.
std::string_view NameOf(const SOUND* sound) { return sound ? Str_View(sound->name) : ""; }

/// The mixer takes 0..1024; the variable is set in percent.
void ApplyMixerLine(var value, var& applied, void (*set)(int level)) {
    // A negative value leaves the line alone, and an unchanged one is not sent again, so a level
    // set elsewhere stays until the variable changes. Otherwise 50 percent is sent as 512 and 100
    // as 1024.
    if (value < 0 || value == applied) return;
    applied = value;
    set(static_cast<int>(int64_t{value} * 1024 / Var_FromInt(100)));
}

// SOUND name, file;
WdlResult DefineSound() {
    const auto name = Wdl_GetParam();
    const auto file = name ? Wdl_GetParam() : std::nullopt;
    if (!file) return WdlResult::kFailed;
    if (!KindOf(file->text)) {
        Err_Script("Wrong typ", file->text, name->text, "invalid file");
        return WdlResult::kFailed;
    }
    // A file that failed to load still counts as handled, since its SOUND exists; only lack of
    // memory is fatal.
    return Sound_Create(file->text, name->text) == kSoundNoMemory ? WdlResult::kFatal : WdlResult::kHandled;
}

}  // namespace

bool Sound_IsSoundFile(std::string_view file) { return KindOf(file).has_value(); }

int Sound_VolumeIndex(var volume) { return Sound_VolumeIndexOf(volume, ev::sound_vol); }

int Sound_Create(const char* file, const char* name) {
    Sounds& sounds = State();
    // Empty names, kBlankName and names that start with @ are never looked up, so each such call
    // makes a new SOUND.
    const bool named = name && *name && *name != '@' && std::string_view(name) != kBlankName;
    SOUND* sound = named ? static_cast<SOUND*>(Obj_FindByName(name, ObjectKind::kSound)) : nullptr;
    if (sound) {
        // The SOUND that was found keeps its address and its place in the list. Only its data
        // goes, so pointers to it still hold.
        Sound_FreeData(sound);
    } else {
        sound = Obj_Create(name, ObjectKind::kSound, sounds.list);
        if (!sound) return kSoundNoMemory;
        if (named && Str_EqualNoCase(name, kBeepName)) sounds.beep = sound;
    }
    sounds.last = sound;
    Status_CountObject();
    const bool compile_only = engine_state.options & OPT_COMPILE_ONLY;
    if (!file || !*file || !SoundOn() || compile_only) return kSoundDone;
    return Sound_Load(sound, file);
}

SOUND* Sound_Last() { return State().last; }

int Sound_Load(SOUND* sound, const char* file) {
    FileData data = File_Load(Str_View(file));
    sound->size = static_cast<int32_t>(data.Size());
    if (!data) {
        if (Engine_InMode(MODE_WDL | MODE_QUILL) && ev::warn_level > 0) Err_Script("Sound/Music", file, "not found");
        return kSoundFailed;
    }
    const auto kind = KindOf(file);
    if (!kind) {
        Err_Script("Wrong typ", file, "not supported");
        return kSoundFailed;
    }
    SoundChannel* record = SndRec_New();
    if (!record) return kSoundNoMemory;
    const int loaded =
        *kind == SoundKind::kWav ? SndRec_LoadWav(*record, data.Span(), 0) : SndRec_LoadOgg(*record, data.Span(), 0);
    if (loaded != 0) {
        SndRec_Free(record);
        Err_Raise(kErrPlayMedia, Str_View(file));
        return kSoundFailed;
    }
    // Attached only once loading has succeeded, so a SOUND never points at a half-filled record.
    // After a failure above, record stays as it was.
    sound->record = record;
    sound->kind = *kind;
    return kSoundDone;
}

void Sound_FreeData(SOUND* sound) {
    if (!sound || !sound->record) return;
    SndRec_Free(sound->record);
    sound->record = nullptr;
    sound->kind = SoundKind::kNone;
}

void Sound_Remove(SOUND* sound) {
    Sounds& sounds = State();
    if (!sounds.list.Contains(sound)) return;
    // Listeners run while the SOUND is still whole, so they can stop what plays it. The record and
    // the object go last.
    for (const auto listener : sounds.remove_listeners) listener(sound);
    Syn_ClearRefs(sound);
    if (sounds.beep == sound) sounds.beep = nullptr;
    if (sounds.last == sound) sounds.last = nullptr;
    Sound_FreeData(sound);
    sounds.list.Remove(sound);
}

void Sound_FreeAll() {
    while (SOUND* sound = State().list.First()) Sound_Remove(sound);
}

SOUND* Sound_ForHandle(uint32_t number) {
    if (number < 1) return nullptr;
    return State().list.ForIndex(Handle_Make(ObjectKind::kSound, number));
}

uint32_t Sound_TakePlayHandle() { return ++State().play_counter; }

uint32_t Sound_TakeEntityPlayHandle() { return ++State().entity_play_counter; }

int Sound_PlayCore(SOUND* sound, var volume, uint32_t handle, var balance, bool loop) {
    if (!SoundOn()) return -1;
    const int volume_index = Sound_VolumeIndex(volume);
    const int balance_index = Sound_BalanceIndexOf(balance);
    if (!sound) {
        Snd_StopHandle(handle);
        return -1;
    }
    const int channel = Snd_PlayOnChannel(sound->record, handle, volume_index, balance_index, loop ? kPlayLoop : 0);
    if (channel < 0) {
        Err_Raise(kErrPlaySound, NameOf(sound));
        return 0;
    }
    // Channels count from 0, so one is added on return: channel 0 comes back as 1, and 0 is left
    // to mean an error.
    return channel + 1;
}

uint32_t Sound_Play(SOUND* sound, var volume, var balance, bool loop) {
    const uint32_t handle = Sound_TakePlayHandle();
    if (Sound_PlayCore(sound, volume, handle, balance, loop) < 1) {
        ev::result = 0;
        return 0;
    }
    ev::result = static_cast<var>(handle);
    return handle;
}

void Sound_Tune(uint32_t handle, var volume, var frequency, var balance) {
    // Index 0 would leave the volume unchanged, so a volume that is not 0 but comes out as index 0
    // is raised to 1.
    const int volume_index = volume != 0 ? std::clamp(Sound_VolumeIndex(volume), 1, kLoudestIndex) : 0;
    Snd_TuneHandle(handle, volume_index, Sound_FrequencyFactorOf(frequency), Sound_BalanceIndexOf(balance));
}

int Sound_Play3D(SOUND* sound, uint32_t handle, var volume, const Vec3& position, const Vec3* velocity, float range,
                 PlayMode mode) {
    if (!SoundOn() || !Snd_HasDevice()) return 0;
    if (!sound) {
        Snd_StopHandle(handle);
        return 0;
    }
    int channel = handle ? Snd_ChannelOfHandle(handle) : -1;
    // Updates and running loops keep their channel, and then only position, velocity and range
    // change; the volume counts just at a start. Without a channel even kUpdate starts the sound,
    // as a one-shot.
    if (channel < 0 || mode == PlayMode::kOnce) {
        const int loop = mode == PlayMode::kLoop ? kPlayLoop : 0;
        channel = Snd_PlayOnChannel(sound->record, handle, Sound_VolumeIndex(volume), 0, loop | kPlay3D);
        if (channel < 0) {
            Err_Raise(kErrPlaySound, NameOf(sound));
            return 0;
        }
    }
    Snd_SetChannel3D(channel, &position, velocity, range);
    return channel + 1;
}

void Sound_UpdateVolumes() {
    Sounds& sounds = State();
    const var kFull = Var_FromInt(100);
    ev::sound_vol = std::clamp(ev::sound_vol, 0, kFull);
    ev::midi_vol = std::clamp(ev::midi_vol, 0, kFull);
    // Only the upper end is limited here: a negative CD or master volume survives and tells
    // ApplyMixerLine to leave that line untouched.
    ev::cdaudio_vol = std::min(ev::cdaudio_vol, kFull);
    ev::master_vol = std::min(ev::master_vol, kFull);
    ApplyMixerLine(ev::cdaudio_vol, sounds.applied_cd, sounds.mixer.cd);
    ApplyMixerLine(ev::master_vol, sounds.applied_master, sounds.mixer.master);
    ApplyMixerLine(ev::midi_vol, sounds.applied_midi, sounds.mixer.midi);
    ev::num_sounds = Var_FromInt(Snd_CountPlaying());
}

bool Sound_CheckEnabled() {
    Sounds& sounds = State();
    if (!Snd_HasDevice()) sounds.enabled = false;
    return SoundOn();
}

SOUND* Sound_Beep() { return State().beep; }

void Sound_SetBeep(SOUND* sound) { State().beep = sound; }

MixerLines& Sound_MixerLines() { return State().mixer; }

void Sound_Reset() {
    // Has to come before the listeners are cleared below, so that they still hear of each SOUND
    // that goes. Whoever listens must register again afterwards.
    Sound_FreeAll();
    Sounds& sounds = State();
    sounds.last = sounds.beep = nullptr;
    sounds.play_counter = 0;
    sounds.entity_play_counter = kFirstEntityPlay - 1;
    sounds.enabled = true;
    sounds.applied_cd = sounds.applied_master = sounds.applied_midi = -1;
    sounds.mixer = {};
    sounds.remove_listeners.clear();
}

void Wdl_AddSoundKeywords() { Wdl_AddStatementKeyword("SOUND", DefineSound); }

SOUND* Sound_CreateUnnamed(SOUND* storage, const char* name) {
    // Unlike Sound_Create, this changes neither Sound_Last nor the beep and loads no file.
    return Obj_Create(name, ObjectKind::kSound, State().list, storage);
}

const char* Sound_InitFromText(const char* text, SOUND* sound) {
    // A copy, because Sound_Load needs a terminated string, and the stripped text may still have
    // its closing quote behind it.
    const std::string file(Str_StripQuotes(Str_View(text)));
    script_errors.display = true;
    Sound_FreeData(sound);
    if (SoundOn() && !(engine_state.options & OPT_COMPILE_ONLY)) Sound_Load(sound, file.c_str());
    return Wdl_EscMessage();
}

// Sound_Remove walks this list while it calls the listeners, so a listener must not add another
// one from inside its call.
void Sound_AddRemoveListener(void (*listener)(SOUND* sound)) { State().remove_listeners.push_back(listener); }

}  // namespace tesmar
