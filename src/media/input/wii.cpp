// The library's functions take and give `var`s, as plugin functions do; its status buffer holds the position in
// words 0 to 2 and the rotation in words 6 to 8.
#include "media/input/wii.h"

#include <algorithm>
#include <array>

#include "core/objects/engine_vars.h"

namespace tesmar {
namespace {

// Feeds the joystick variables from a plugin library whose functions are looked up by name.
// Wii_Open must succeed before Wii_Status has anything to read, and Wii_Close hands the handles
// back before forgetting them. As many as four devices are connected, but only the first one moves
// the joysticks, and only those that no real joystick takes.
constexpr int kDevices = 4;
// The rotation ends at word 8, so the buffer needs nine words.
constexpr int kStatusWords = 9;

using GetDevices = var (*)(var);
using Connect = int32_t (*)(var);
using Disconnect = void (*)(int32_t);
using Status = void (*)(int32_t, int32_t*);

struct Wii {
    PluginHandle library = nullptr;
    int count = 0;
    std::array<int32_t, kDevices> handles{};
    GetDevices get_devices = nullptr;
    Connect connect = nullptr;
    Disconnect disconnect = nullptr;
    Status status = nullptr;
} wii;

// Looks in wii.library, which must be set first; the cast is unchecked, so the type given has to
// match the library's function.
template <class Function>
Function Find(const char* name) {
    return reinterpret_cast<Function>(Plugin_GetProc(wii.library, name, PluginReport::kSilent));
}

// The limit is reached at an axis value of 200: with a joy_sense of 2, an axis of 50 gives 1 and
// one of 300 gives 6, cut to 4.
var LimitedForce(var axis) {
    const var limit = std::abs(2 * ev::joy_sense);
    const double force = Var_ToDouble(axis) * Var_ToDouble(ev::joy_sense) * 0.01;
    return std::clamp(Var_FromFloat(force), -limit, limit);
}

}  // namespace

int Wii_Open(PluginHandle library) {
    wii = {.library = library};
    if (!library) return 0;
    wii.get_devices = Find<GetDevices>("wiimote_getdevices");
    wii.connect = Find<Connect>("wiimote_connect");
    wii.disconnect = Find<Disconnect>("wiimote_disconnect");
    wii.status = Find<Status>("wiimote_status");
    // A library without all four is not the one meant.
    if (!wii.get_devices || !wii.connect || !wii.disconnect || !wii.status) return wii = {}, 0;
    wii.count = Var_ToInt(wii.get_devices(0));
    if (wii.count <= 0) return 0;
    // All four indices are tried whatever the count; a handle of 0 is treated as no device from
    // here on.
    for (int i = 0; i < kDevices; ++i) wii.handles[i] = wii.connect(Var_FromInt(i));
    return 1;
}

void Wii_Close() {
    if (wii.library && wii.count > 0) {
        for (const int32_t handle : wii.handles) {
            if (handle != 0) wii.disconnect(handle);
        }
    }
    wii = {};
}

void Wii_Status() {
    if (!wii.library || wii.count <= 0 || wii.handles[0] == 0) return;
    std::array<int32_t, kStatusWords> words{};
    wii.status(wii.handles[0], words.data());
    const int joysticks = Var_ToInt(ev::num_joysticks);
    if (joysticks >= 2) return;
    // The words are already in the engine's `var` form and are copied without conversion.
    ev::joy2_raw = {words[0], words[1], words[2]};
    ev::joy2_rot = {words[6], words[7], words[8]};
    if (joysticks != 0) return;
    ev::joy_raw = ev::joy2_raw;
    ev::joy_rot = ev::joy2_rot;
    ev::joy_force.x = LimitedForce(ev::joy2_raw.x);
    ev::joy_force.y = LimitedForce(ev::joy2_raw.y);
}

// An index out of range takes the nearest slot, so 7 gives the handle of device 3; the result is 0
// when that slot has no device.
int32_t Wii_Handle(int index) { return wii.handles[std::clamp(index, 0, kDevices - 1)]; }

}  // namespace tesmar
