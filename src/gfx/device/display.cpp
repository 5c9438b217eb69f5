// Gamma goes through GDI rather than the device, which would apply it in full screen only.
#include "gfx/device/display.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/objects/engine_block.h"

namespace tesmar {
namespace {

constexpr var kFull = Var_FromInt(100);

using ColorRamps = std::array<GammaRamp, 3>;

// The defaults stand for an untouched display, so applying 100 percent at the start changes
// nothing.
struct DisplayState {
    std::optional<ColorRamps> desktop_ramps;
    var gamma = kFull;
    var alpha = kFull;
    bool black_is_invisible = false;
};
DisplayState state;

std::optional<ColorRamps> ReadRamps() {
    ColorRamps ramps;
    const HDC screen = GetDC(nullptr);
    const bool read = GetDeviceGammaRamp(screen, ramps.data());
    ReleaseDC(nullptr, screen);
    return read ? std::optional(ramps) : std::nullopt;
}

void WriteRamps(ColorRamps ramps) {
    const HDC screen = GetDC(nullptr);
    SetDeviceGammaRamp(screen, ramps.data());
    ReleaseDC(nullptr, screen);
}

}  // namespace

GammaRamp Gamma_BuildRamp(var percent) {
    const double gamma = static_cast<float>(Var_ToFloat(percent) * 0.01);
    GammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // Exactly 100 percent takes the straight line, which ends at 255 * 256 = 65280; 50 percent
        // ends at 32640. At 200 percent the exponent is 1/2, which lifts entry 64 from 16384 to
        // about 32831.
        const double value = gamma >= 1.001 ? std::pow(i / 255.0, 1 / gamma) * 65535 : i * gamma * 256;
        ramp[i] = static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0));
    }
    return ramp;
}

void Gamma_Apply(var percent) {
    if (percent == state.gamma) return;
    state.gamma = percent;
    // The desktop's ramps have to be read before the first write replaces them, and are then kept
    // for `Display_Restore`.
    if (!state.desktop_ramps) state.desktop_ramps = ReadRamps();
    const GammaRamp ramp = Gamma_BuildRamp(percent);
    WriteRamps({ramp, ramp, ramp});
}

void Window_SetAlpha(var percent) {
    percent = std::clamp(percent, 0, kFull);
    const bool black_is_invisible = engine.video_overlay != nullptr;
    // Returning here at the defaults keeps the window from becoming layered until opacity or
    // overlay really changes.
    if (percent == state.alpha && black_is_invisible == state.black_is_invisible) return;
    state.alpha = percent;
    state.black_is_invisible = black_is_invisible;

    SetWindowLongA(engine.hWnd, GWL_EXSTYLE, GetWindowLongA(engine.hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    if (engine.hWndParent) SetParent(engine.hWnd, engine.hWndParent);
    const DWORD flags = (percent < kFull ? LWA_ALPHA : 0) | (black_is_invisible ? LWA_COLORKEY : 0);
    // The factor 5/2 maps 50 percent to 125 and 100 to 250, which fits a byte. At 100 percent
    // LWA_ALPHA is absent, so the 250 is ignored and the window is fully opaque.
    SetLayeredWindowAttributes(engine.hWnd, RGB(0, 0, 0), static_cast<BYTE>(Var_ToInt(percent * 5 / 2)), flags);
}

void Display_Restore() {
    if (state.desktop_ramps) WriteRamps(*state.desktop_ramps);
    // Forgetting the ramps makes a second call harmless, and lets a later `Gamma_Apply` read the
    // desktop's afresh.
    state = {};
}

}  // namespace tesmar
