// A mode number stands for a resolution from one of three tables, chosen by the shape of the screen.
#include "gfx/device/video.h"

#include <algorithm>
#include <optional>

#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "core/options.h"
#include "gfx/device/caps.h"
#include "gfx/device/dx_frame.h"
#include "gfx/device/palette.h"

namespace tesmar {
namespace {

// Turns mode numbers and script variables into back buffer sizes, opens the device with one of
// them, and handles later switches. Video_Init must come first: it settles the aspect and the
// screen size and sets `ready`, without which Video_Apply does nothing. Video_Apply then tries
// sizes until one opens, and Video_SetMode serves the changes after that. After an opening or a
// switch, the size in use is written back to `screen_size` and `mode_changed` is raised for the
// renderer.
struct ModeRow {
    ScreenSize standard, wide_16_10, wide_16_9;
};

constexpr ModeRow kModes[kVideoModeCount] = {
    {{320, 200}, {320, 200}, {320, 200}},       {{320, 240}, {320, 240}, {320, 240}},
    {{320, 400}, {320, 400}, {320, 400}},       {{400, 300}, {400, 300}, {400, 300}},
    {{512, 384}, {512, 384}, {512, 384}},       {{640, 480}, {640, 400}, {640, 352}},
    {{800, 600}, {720, 480}, {800, 480}},       {{1024, 768}, {1024, 768}, {1024, 600}},
    {{1280, 1024}, {1280, 800}, {1280, 720}},   {{1400, 1050}, {1440, 900}, {1440, 900}},
    {{1600, 1200}, {1680, 1050}, {1680, 1050}}, {{1920, 1200}, {1920, 1200}, {1920, 1080}},
};

constexpr var kStandardAspect = Var_FromFloat(4.0 / 3.0);
constexpr int kLowestFallbackMode = 6;
constexpr int kHighestFallbackMode = 9;

// Values of `video_screen`, and two that `video_switch` lets a script add to them.
constexpr var kScreenFull = Var_FromInt(1);
constexpr var kScreenWindow = Var_FromInt(2);
constexpr var kScreenSizeOnly = Var_FromInt(4);
// A bit on top of the values: 10 asks for a window with its size from the 4:3 column.
constexpr var kScreenStandardTable = Var_FromInt(8);

struct VideoState {
    void (*prepare_window)() = nullptr;
    // What `screen_size` held at the end of Video_Init; OpenSomeMode takes a different value for a
    // script's own choice.
    ScreenSize initial_size;
    bool ready = false;  ///< between `Video_Init` and the first `Video_Apply`
    bool mode_changed = false;
};
VideoState state;

ScreenSize ScriptScreenSize() { return {Var_ToInt(ev::screen_size.x), Var_ToInt(ev::screen_size.y)}; }

void PublishScreenSize(ScreenSize size) {
    ev::screen_size.x = Var_FromInt(size.width);
    ev::screen_size.y = Var_FromInt(size.height);
}

bool IsMode(var mode) { return Var_ToInt(mode) >= 1 && Var_ToInt(mode) <= kVideoModeCount; }

void Video_SizeFromMode(var aspect) {
    if (IsMode(ev::video_mode)) PublishScreenSize(Video_ModeSize(Var_ToInt(ev::video_mode), aspect));
}

int QualityLevel(const DeviceCaps& caps) {
    if (!engine_state.video || !caps.blend_capable) return 0;
    // The first match decides, so a pure device gets 4 whatever else it has, and flags other than
    // these two give 2.
    if (caps.flags & kCapPureDevice) return 4;
    if (caps.flags & kCapMultitexture) return 3;
    return caps.flags ? 2 : 1;
}

/// Tries the size that a script set, the chosen mode, its 4:3 twin, the lower modes and at last one higher.
bool OpenSomeMode(DXFrame& frame, bool fullscreen) {
    const ScreenSize scripted = ScriptScreenSize();
    const bool has_scripted_size = scripted != state.initial_size && scripted.width > 0 && scripted.height > 0;
    if (has_scripted_size && frame.Open(scripted, fullscreen)) return true;

    const auto open_mode = [&](int mode, var aspect) {
        // Written before the attempt, so that on success the variable names the mode in use; a
        // scripted size leaves it alone.
        ev::video_mode = Var_FromInt(mode);
        return frame.Open(Video_ModeSize(mode, aspect), fullscreen);
    };
    // Mode 8 on a 16:9 screen tries 1024 x 600, 1024 x 768, 800 x 480, 640 x 352 and finally mode
    // 9 at 1280 x 720.
    const int chosen = std::clamp(Var_ToInt(ev::video_mode), 1, kVideoModeCount);
    if (open_mode(chosen, ev::video_aspect)) return true;
    if (ev::video_aspect > kStandardAspect && open_mode(chosen, kStandardAspect)) return true;
    for (int mode = chosen - 1; mode >= kLowestFallbackMode; --mode) {
        if (open_mode(mode, ev::video_aspect)) return true;
    }
    return chosen < kHighestFallbackMode && open_mode(chosen + 1, ev::video_aspect);
}

void AnnounceMode() {
    PublishScreenSize({Video_Width(), Video_Height()});
    state.mode_changed = true;
}

std::optional<ScreenSize> RequestedSize(var mode, var aspect, var width, var height) {
    if (mode != 0) return IsMode(mode) ? std::optional(Video_ModeSize(Var_ToInt(mode), aspect)) : std::nullopt;
    // A negative width means the current mode's size in this aspect, and 0 keeps the present size.
    // A positive one needs a height too, both at least 1, since a smaller fraction has no whole
    // pixel.
    if (width < 0) return Video_ModeSize(Var_ToInt(ev::video_mode), aspect);
    if (width == 0) return ScreenSize{Video_Width(), Video_Height()};
    if (width < kVarOne || height < kVarOne) return std::nullopt;
    return ScreenSize{Var_ToInt(width), Var_ToInt(height)};
}

bool Video_Set(ScreenSize size, bool fullscreen) {
    const bool done = DXFrame_Instance()->Resize(size, fullscreen);
    // Announced after a failure as well, since the old size then stays and the variables have to
    // show it.
    AnnounceMode();
    return done;
}

}  // namespace

ScreenSize Video_ModeSize(int mode, var aspect) {
    const ModeRow& row = kModes[std::clamp(mode, 1, kVideoModeCount) - 1];
    // The limits lie just under the true ratios, about 1.758 for 16:9 (1.778) and 1.584 for 16:10
    // (1.6), so sizes that are slightly off still match.
    if (Var_ToDouble(aspect) >= 160.0 / 91) return row.wide_16_9;
    return Var_ToDouble(aspect) >= 160.0 / 101 ? row.wide_16_10 : row.standard;
}

void Video_Init(void (*prepare_window)()) {
    Palette_Load();
    DeviceCaps& caps = D3D_Caps();
    ev::d3d_mode = Var_FromInt(QualityLevel(caps));
    if (!D3D_HasCap(kCapMipmaps)) ev::d3d_mipmapping = 0;
    caps.max_lights = std::min(caps.max_lights, std::max(Var_ToInt(ev::max_lights), 0));

    if (ev::video_aspect == 0) {
        const auto desktop_width = static_cast<float>(GetSystemMetrics(SM_CXSCREEN));
        ev::video_aspect = Var_FromFloat(desktop_width / static_cast<float>(GetSystemMetrics(SM_CYSCREEN)));
    }
    Video_SizeFromMode(ev::video_aspect);
    // Taken after the size is published; earlier, the mode's own size would pass for a script's.
    state = {.prepare_window = prepare_window, .initial_size = ScriptScreenSize(), .ready = true};
}

void Video_Apply() {
    DXFrame* frame = DXFrame_Instance();
    if (!engine_state.video || !frame || !state.ready) return;
    // Cleared before the attempt, so a failed opening is not tried again; the return above leaves
    // it as it was.
    state.ready = false;

    if (state.prepare_window) state.prepare_window();
    if (OpenSomeMode(*frame, !Options_Get().windowed && ev::video_screen == kScreenFull)) {
        AnnounceMode();
    } else {
        Err_Raise(kErrOpenDevice);
    }
}

var Video_SetMode(var mode, var screen, var width, var height) {
    const var aspect = (screen & kScreenStandardTable) ? kStandardAspect : ev::video_aspect;
    // Removed before the comparisons below, so that 9 counts as full screen.
    screen &= ~kScreenStandardTable;
    if (screen & kScreenSizeOnly) {
        Video_SizeFromMode(aspect);
        return kVarOne;
    }
    if (!D3D_EnsureVideo()) return 0;

    const auto size = RequestedSize(mode, aspect, width, height);
    if (!size) return ev::result = 0;
    const bool fullscreen = screen == 0 ? Video_Fullscreen() : screen <= kScreenFull;
    // With nothing to change the device is left alone, though `video_screen` and the result are
    // still set. `video_mode` is not updated when a switch fails.
    if (*size != ScreenSize{Video_Width(), Video_Height()} || fullscreen != Video_Fullscreen()) {
        if (!Video_Set(*size, fullscreen)) return ev::result = 0;
        if (mode != 0) ev::video_mode = mode;
    }
    ev::video_screen = fullscreen ? kScreenFull : kScreenWindow;
    return ev::result = mode != 0 ? mode : kVarOne;
}

bool Render_ModeChanged() { return state.mode_changed; }

void Video_ClearModeChanged() { state.mode_changed = false; }

void Video_Close() {
    D3D_Close();
    state = {};
}

}  // namespace tesmar
