// The sound device opens with the engine, before start-up, so that SOUND definitions load their files; a machine
// without one runs silently.
#include "app/media.h"

#include <utility>

#include "app/window/main_window.h"
#include "core/diag/log.h"
#include "core/hooks.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/options.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "media/demo/demo.h"
#include "media/input/input.h"
#include "media/input/navigation.h"
#include "media/keysim/send_keys.h"
#include "media/player/media.h"
#include "media/sound/device.h"
#include "media/sound/positional.h"
#include "media/sound/sound.h"
#include "media/system/cd_audio.h"
#include "media/system/mixer.h"
#include "render/render_hooks.h"
#include "script/hooks.h"
#include "script/host/quill_host.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Ties sound, input, demos and media streams to the engine's opening, frame and closing.
// Devices_Open notes in one shared record what it managed to open, and Devices_Close closes by
// that record. Media_InstallHooks gives the world, script, render and core layers the functions
// through which they reach sound and input.
constexpr char kDemoFile[] = "tape.rec";

// A flag is true only after its device reported success, and closing swaps it back to false, so a
// second Devices_Close leaves these four alone.
struct Devices {
    bool navigation = false;
    bool mixer = false;
    bool sound = false;
    bool input = false;
} devices;

SOUND* LoadLevelSound(const char* file) {
    // Sound_Last is asked only after a successful creation; otherwise a failed load could return
    // an earlier sound as if it were the new one.
    if (Sound_Create(file, nullptr) != kSoundDone) return nullptr;
    return Sound_Last();
}

bool PlayBeep() {
    SOUND* beep = Sound_Beep();
    // A missing beep, or one without a record, gives false before anything is played.
    return beep && beep->record && Sound_Play(beep, Var_FromInt(100), 0, false) != 0;
}

}  // namespace

void Media_Reset() {
    Sound_Reset();
    Input_Reset();
    SendKeys_Reset();
    // This clears the flags without closing anything, so Devices_Close has to run first if devices
    // are still open.
    devices = {};
}

void Devices_Open() {
    if (Options_Get().sound) {
        devices.mixer = Mixer_Open() == 0;
        devices.sound = Snd_Init(engine.hWnd) == 0;
    }
    if (Sound_CheckEnabled()) Diag_Printf("\n%s opened", Snd_DeviceName());
    devices.input = DI_Init(Options_Get().input_devices) == 0;
    // The navigation device needs both the joystick option and its own bit among the input
    // devices.
    if (Options_Get().joysticks && (Options_Get().input_devices & kInputNav3D)) devices.navigation = Nav3D_Open();
}

void Devices_Close() {
    // The demo is stopped while the input devices are still open. The CD calls below have no flag
    // and run whatever was opened.
    Demo_Stop();
    if (std::exchange(devices.navigation, false)) Nav3D_Close();
    if (std::exchange(devices.input, false)) DI_Close();
    CD_Pause();
    CD_Close();
    if (std::exchange(devices.sound, false)) Snd_ReleaseDevice();
    if (std::exchange(devices.mixer, false)) Mixer_Close();
}

void Media_OpenInput() {
    Input_Init(Options_Get().input_devices);
    const uint32_t found = Input_Devices();
    if (found & kInputMouse) Status_Print("\nMouse found");
    if (found & kInputJoystickButtons) Status_Print("\nJoystick found");
    if (found & kInputNav3D) Status_Print("\n3D navigation device found");
    ev::sys_winversion = Var_FromInt(OS_GetType());
}

void Media_FinishStart() {
    Input_Update();
    const Options& options = Options_Get();
    // Recording takes precedence when both demo options are set.
    if (options.record_demo) {
        Demo_StartRecord(kDemoFile, kDemoMouse);
    } else if (options.replay_demo) {
        Demo_StartReplay(kDemoFile);
    }
}

bool Media_ReadInputAndTime(void (*time_frame)()) {
    Demo_ReplayFrame();
    // A forced end leaves before the time callback and the recording, so the frame that is broken
    // off is not written to the demo.
    if (Input_Update() != 0) return false;
    // The demo's frame times go in before the callback runs, and the recording comes last, when
    // input and time are both settled for this frame.
    Demo_ApplyFrameTimes();
    time_frame();
    Demo_RecordFrame();
    return true;
}

void Media_AddKeywords() { Wdl_AddSoundKeywords(); }

void Quill_DefineMediaTypes() {
    Quill_DefineObjectType<SOUND, Sound_CreateUnnamed, Sound_InitFromText, nullptr>("SOUND", 0);
}

void Media_CreateBeep() {
    // The warning level is 0 only while the file loads, and is put back whether or not that
    // succeeds.
    const var warn_level = std::exchange(ev::warn_level, 0);
    const bool made = Sound_Create("beep.wav", nullptr) == kSoundDone;
    ev::warn_level = warn_level;
    SOUND* beep = Sound_Last();
    // Sound_Last may be an older sound after a failed creation, so its result alone does not prove
    // that the beep was made.
    if (made && beep && beep->record) Sound_SetBeep(beep);
}

void Media_FrameUpdate() {
    Media_Update();
    Sound_UpdateVolumes();
}

void Media_OpenMainFile() {
    if (Engine_InMode(MODE_MEDIA)) Media_Open(Options_Get().main_file.c_str(), nullptr, Var_FromInt(100), true);
}

void Media_FreeStreams() { Media_FreeAll(); }

void Media_FreeSounds() {
    // Playback ends before the sound objects that it belongs to are freed.
    Snd_StopAllBuffers();
    Sound_FreeAll();
}

void Media_InstallHooks() {
    core_hooks.play_beep = PlayBeep;
    Demo_Hooks().dispatch = Win_Dispatch;
    Sound_MixerLines() = {Mixer_SetMaster, Mixer_SetCD, Mixer_SetMidi};
    // The remove listeners name the object that goes, so that media and sound can drop what they
    // have tied to it.
    Bmap_AddRemoveListener([](BMAP* bitmap) { Media_ForgetBitmap(bitmap); });
    world_hooks.sound.load = LoadLevelSound;
    world_hooks.sound.remove = Sound_Remove;
    World_AddRemoveListener([](ENTITY& entity) { EntSound_StopFor(entity); });
    World_AddLevelListener(LevelEvent::kClosing, [] {
        LevelSound_StopAll();
        EntSound_StopAll();
    });
    Sound_AddRemoveListener([](SOUND* sound) { PositionalSound_Forget(sound); });
    // A script paused by the debugger waits for its step keys, which come in as any other input does.
    Script_Hooks().update_input = [] {
        // This hook returns nothing, so a forced end is passed on as a close request, where
        // Media_ReadInputAndTime would return false.
        if (Input_Update() != 0) engine_state.flags |= STATE_CLOSE_REQUEST;
    };
    // Keys held when a text input begins or ends must not go on counting as held.
    Script_Hooks().text_input = [](bool) { Input_ClearFrameKeys(); };
    render_hooks.listen = [](Vec3 position, Vec3 velocity, Euler angles) {
        // Of the three angles only pan reaches the listener.
        Sound_Listen(position, velocity, angles.pan);
    };
}

}  // namespace tesmar
