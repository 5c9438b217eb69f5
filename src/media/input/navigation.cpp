// The driver is an automation server: each of its interfaces starts with the seven slots of IDispatch, so the
// classes below declare the slots that come after them in order, and the unused ones only hold their place.
#include "media/input/navigation.h"

#include <windows.h>

#include <oaidl.h>

#include <algorithm>
#include <cmath>

#include "core/objects/engine_vars.h"
#include "media/input/joystick.h"
#include "platform/com_ptr.h"
#include "script/events/input_state.h"

namespace tesmar {
namespace {

// Drives the joystick variables from a 3D device reached through COM. Nav3D_Open creates the
// driver object, takes its sensor and keyboard and connects; Nav3D_Poll then reads the keys first
// and the motion second. The number of real joysticks decides what is written: with none both
// engine joysticks follow the device, with one only the second does, and with two neither. The
// sensor pointer doubles as the sign of an open device, so every path that fails to get one clears
// the whole state.
constexpr CLSID kDeviceClass = {0x82C5AB54, 0xC92C, 0x4D52, {0xAA, 0xC5, 0x27, 0xE2, 0x5E, 0x22, 0x60, 0x4C}};
constexpr IID kDeviceInterface = {0xCB3BF65E, 0x0816, 0x482A, {0xBB, 0x11, 0x64, 0xAF, 0x1E, 0x83, 0x78, 0x12}};
// One bit per key in a 32-bit word, so a higher limit would shift past its end.
constexpr int kMaximumKeys = 32;

// Calls go by position in the interface's table, so reordering or removing a method would make
// later ones call the wrong function. The list may end early, after the last method used here.
struct Translation : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetX(double* x) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetX(double) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetY(double* y) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetY(double) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetZ(double* z) = 0;
};

struct Rotation : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetX(double* x) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetX(double) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetY(double* y) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetY(double) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetZ(double* z) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetZ(double) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAngle(double* angle) = 0;
};

struct Sensor : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetTranslation(Translation** translation) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRotation(Rotation** rotation) = 0;
};

struct Keyboard : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetKeyCount(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot2() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot4() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IUnknown** device) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsKeyDown(long key, VARIANT_BOOL* down) = 0;
};

struct Device : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Connect() = 0;
    virtual HRESULT STDMETHODCALLTYPE Disconnect() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSensor(Sensor** sensor) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetKeyboard(Keyboard** keyboard) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetType(long* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot6() = 0;
    virtual HRESULT STDMETHODCALLTYPE LoadPreferences(BSTR application) = 0;
};

struct Navigation {
    ComPtr<Device> device;
    ComPtr<Sensor> sensor;
    ComPtr<Keyboard> keyboard;
    uint32_t buttons = 0;
} navigation;

/// The keys, as buttons of the joysticks that no real joystick takes; they count from the next update on.
void PollKeys(int joysticks) {
    // The keyboard is optional: without it, or when the count fails, the buttons stay as they are.
    long count = 0;
    if (!navigation.keyboard || FAILED(navigation.keyboard->GetKeyCount(&count))) return;
    // The driver counts keys from 1, bits and buttons count from 0: key 3 sets bit 2, value 4, and
    // button 2.
    for (long key = 1; key <= std::min<long>(count, kMaximumKeys); ++key) {
        VARIANT_BOOL down = VARIANT_FALSE;
        // Stops halfway on a failure: keys already read keep their new state, but the two button
        // variables below are not written this frame.
        if (FAILED(navigation.keyboard->IsKeyDown(key, &down))) return;
        const uint32_t bit = 1u << (key - 1);
        navigation.buttons = down == VARIANT_TRUE ? navigation.buttons | bit : navigation.buttons & ~bit;
        // Keys past the joystick's buttons appear only in the bit word.
        if (key > kJoystickButtons) continue;
        if (joysticks < 2) Joy_SetButton(1, key - 1, down == VARIANT_TRUE);
        if (joysticks == 0) Joy_SetButton(0, key - 1, down == VARIANT_TRUE);
    }
    if (joysticks < 2) ev::joy2_buttons = static_cast<var>(navigation.buttons);
    if (joysticks == 0) ev::joy_buttons = static_cast<var>(navigation.buttons);
}

// The chain stops at the first call that fails, so each pointer is used only after it was
// obtained. The outputs may then be partly filled, and the caller must discard them all.
bool ReadMotion(double (&translation)[3], double (&axis)[3], double& angle) {
    ComPtr<Translation> moved;
    ComPtr<Rotation> turned;
    return SUCCEEDED(navigation.sensor->GetTranslation(moved.Put())) &&
           SUCCEEDED(navigation.sensor->GetRotation(turned.Put())) && SUCCEEDED(moved->GetX(&translation[0])) &&
           SUCCEEDED(moved->GetY(&translation[1])) && SUCCEEDED(moved->GetZ(&translation[2])) &&
           SUCCEEDED(turned->GetX(&axis[0])) && SUCCEEDED(turned->GetY(&axis[1])) &&
           SUCCEEDED(turned->GetZ(&axis[2])) && SUCCEEDED(turned->GetAngle(&angle));
}

}  // namespace

// The calling thread must have COM initialized, or creating the object fails and the result is
// false, as when no driver is installed.
bool Nav3D_Open() {
    navigation = {};
    ComPtr<IUnknown> object;
    long type = 0;
    if (FAILED(CoCreateInstance(kDeviceClass, nullptr, CLSCTX_ALL, IID_IUnknown, object.PutVoid())) ||
        FAILED(object->QueryInterface(kDeviceInterface, navigation.device.PutVoid())) ||
        FAILED(navigation.device->GetType(&type)) || type <= 0) {
        navigation = {};
        return false;
    }
    // These two results are judged by the pointers: a missing sensor ends the attempt, a missing
    // keyboard only leaves the keys unread.
    navigation.device->GetSensor(navigation.sensor.Put());
    navigation.device->GetKeyboard(navigation.keyboard.Put());
    if (!navigation.sensor) {
        navigation = {};
        return false;
    }
    BSTR application = SysAllocString(L"Tesmar");
    navigation.device->LoadPreferences(application);
    // The string stays the caller's after the call, so it is freed here.
    SysFreeString(application);
    navigation.device->Connect();
    return true;
}

// Disconnect needs the device pointer, so it comes before the state is cleared, which releases
// what is left. Closing without a device does nothing.
void Nav3D_Close() {
    navigation.sensor.Reset();
    if (navigation.device) navigation.device->Disconnect();
    navigation = {};
}

bool Nav3D_HasSensor() { return static_cast<bool>(navigation.sensor); }

void Nav3D_Poll() {
    if (!navigation.sensor) return;
    const int joysticks = Var_ToInt(ev::num_joysticks);
    PollKeys(joysticks);
    double translation[3], axis[3], angle = 0;
    // With two real joysticks the motion is not even read; on a failed read the variables keep the
    // last frame's values.
    if (joysticks >= 2 || !ReadMotion(translation, axis, angle)) return;
    // The rotation comes as an axis and an angle; each part is the angle times one axis component,
    // with the sign turned. An angle of 30 about the axis (0, 1, 0) gives a pan of -30 and no tilt
    // or roll.
    const double pan = -angle * axis[1], tilt = -angle * axis[0], roll = -angle * axis[2];
    // The second and third components change places: a translation of (1, 2, 3) is stored as (1,
    // 3, 2).
    ev::joy2_raw = {Var_FromFloat(translation[0]), Var_FromFloat(translation[2]), Var_FromFloat(translation[1])};
    ev::joy2_rot = {Var_FromFloat(pan), Var_FromFloat(tilt), Var_FromFloat(roll)};
    if (joysticks != 0) return;
    ev::joy_raw = ev::joy2_raw;
    ev::joy_rot = ev::joy2_rot;
    const double sense = Var_ToDouble(ev::joy_sense) * 0.01;
    const var limit = std::abs(2 * ev::joy_sense);
    // Turning and rolling both push sideways. With a joy_sense of 2 the factor is 0.02 and the
    // limit 4, so a sum of 150 gives 3 and one of 300 gives 6, cut to 4.
    ev::joy_force.x = std::clamp(Var_FromFloat(sense * (pan + roll)), -limit, limit);
    ev::joy_force.y = std::clamp(Var_FromFloat(sense * tilt), -limit, limit);
}

}  // namespace tesmar
