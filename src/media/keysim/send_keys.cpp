// The system's side of sys_message: the layout and the keys already down go into the translation, and its events go
// out in one SendInput call. Caps Lock is switched off around them, so letters come out in the text's own case.
#include "media/keysim/send_keys.h"

#include <windows.h>

#include <array>
#include <utility>
#include <vector>

#include "media/keysim/key_script.h"

namespace tesmar {
namespace {

constexpr uint32_t kLastPumpedMessage = 0x311;
constexpr int kCachedLayouts = 10;
constexpr char kDialogClass[] = "#32770";

struct LayoutProperty {
    HKL layout = nullptr;
    bool altgr = false;
};

struct SendKeys {
    KeyScriptMemory memory;
    std::array<LayoutProperty, kCachedLayouts> layouts{};
    HKL layout = nullptr;
} send_keys;

int16_t KeyForChar(uint8_t character) {
    return static_cast<int16_t>(VkKeyScanExA(static_cast<CHAR>(character), send_keys.layout));
}

uint32_t MapKey(uint32_t code, uint32_t mode) { return MapVirtualKeyA(code, mode); }

/// Whether Ctrl and Alt together type some character on the layout; examined once per layout.
bool IsAltGrLayout(HKL layout) {
    constexpr int kCtrlAndAlt = 6;
    for (const LayoutProperty& entry : send_keys.layouts) {
        if (entry.layout == layout) return entry.altgr;
    }
    bool altgr = false;
    for (int character = 32; character <= 255 && !altgr; ++character) {
        const SHORT found = VkKeyScanExA(static_cast<CHAR>(character), layout);
        altgr = found != -1 && ((found >> 8) & kCtrlAndAlt) == kCtrlAndAlt;
    }
    LayoutProperty* slot = &send_keys.layouts.back();
    for (LayoutProperty& entry : send_keys.layouts) {
        if (!entry.layout) {
            slot = &entry;
            break;
        }
    }
    *slot = {layout, altgr};
    return altgr;
}

uint8_t ModifiersDown() {
    constexpr std::pair<int, uint8_t> kKeys[] = {
        {VK_LCONTROL, kLeftCtrl}, {VK_RCONTROL, kRightCtrl}, {VK_LMENU, kLeftAlt}, {VK_RMENU, kRightAlt},
        {VK_LSHIFT, kLeftShift},  {VK_RSHIFT, kRightShift},  {VK_LWIN, kLeftWin},  {VK_RWIN, kRightWin}};
    uint8_t down = 0;
    for (const auto& [key, bit] : kKeys) {
        if (GetAsyncKeyState(key) < 0) down |= bit;
    }
    return down;
}

bool ForegroundIsOurs() {
    const HWND foreground = GetForegroundWindow();
    return foreground && GetWindowThreadProcessId(foreground, nullptr) == GetCurrentThreadId();
}

/// Whether the message is a press of one of our own mouse events on a window's frame. The system answers such a press
/// with a loop of its own that moves, sizes or opens a menu until the button is released, and it looks for that
/// release where a simulated one never arrives: the game would stand still for ever.
bool IsOurPressOnFrame(const MSG& message) {
    switch (message.message) {
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONDBLCLK:
        case WM_NCXBUTTONDOWN:
        case WM_NCXBUTTONDBLCLK: return static_cast<uint32_t>(GetMessageExtraInfo()) == kModifierTag;
        default: return false;
    }
}

/// Dispatches the messages that the events have made, so that the engine's window sees them before sys_message
/// returns. A quit message is left for the main loop.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, kLastPumpedMessage, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (IsOurPressOnFrame(message)) continue;
        const HWND foreground = GetForegroundWindow();
        char name[8] = {};
        const bool dialog = foreground && ForegroundIsOurs() && GetClassNameA(foreground, name, sizeof name) &&
                            std::string_view(name) == kDialogClass;
        if (dialog && IsDialogMessageA(foreground, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void PressDirectly(BYTE key) {
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    if (ForegroundIsOurs()) PumpMessages();
}

bool CapsLockOn() { return GetKeyState(VK_CAPITAL) & 1; }

void SwitchCapsLockOff() {
    PressDirectly(VK_CAPITAL);
    if (CapsLockOn()) PressDirectly(VK_SHIFT);
}

INPUT ToSystem(const InputEvent& event) {
    INPUT input{};
    if (event.mouse) {
        input.type = INPUT_MOUSE;
        input.mi = {.dx = event.dx,
                    .dy = event.dy,
                    .mouseData = static_cast<DWORD>(event.mouse_data),
                    .dwFlags = event.flags,
                    .dwExtraInfo = event.tag};
    } else {
        input.type = INPUT_KEYBOARD;
        input.ki = {.wVk = event.key, .wScan = event.scan, .dwFlags = event.flags, .dwExtraInfo = event.tag};
    }
    return input;
}

KeySystem CurrentSystem() {
    KeySystem system{.key_for_char = KeyForChar, .map_key = MapKey};
    system.altgr_layout = IsAltGrLayout(send_keys.layout);
    system.buttons_swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    system.modifiers_down = ModifiersDown();
    system.screen_width = GetSystemMetrics(SM_CXSCREEN);
    system.screen_height = GetSystemMetrics(SM_CYSCREEN);
    RECT window{};
    const HWND foreground = GetForegroundWindow();
    if (foreground && !IsIconic(foreground) && GetWindowRect(foreground, &window)) {
        system.window_x = window.left;
        system.window_y = window.top;
    }
    return system;
}

}  // namespace

void SendKeys_Message(std::string_view text) {
    if (text.empty()) return;
    const HWND foreground = GetForegroundWindow();
    send_keys.layout = GetKeyboardLayout(foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0);
    const KeySystem system = CurrentSystem();
    const bool caps_lock = CapsLockOn();
    if (caps_lock) SwitchCapsLockOff();

    const std::vector<InputEvent> events = KeyScript_Translate(text, system, send_keys.memory);
    std::vector<INPUT> inputs;
    inputs.reserve(events.size());
    for (const InputEvent& event : events) inputs.push_back(ToSystem(event));
    if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));

    if (caps_lock) PressDirectly(VK_CAPITAL);
    if (ForegroundIsOurs()) PumpMessages();
}

int OS_GetType() {
    OSVERSIONINFOA version{.dwOSVersionInfoSize = sizeof version};
    if (!GetVersionExA(&version)) return 0;
    const DWORD major = version.dwMajorVersion, minor = version.dwMinorVersion;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (major > 5) return 6;
        if (major == 5) return minor == 1 ? 5 : minor == 2 ? 4 : 3;
        return 0;
    }
    if (major == 4 && minor == 90) return 2;
    return major == 4 && minor == 10 ? 1 : 0;
}

void SendKeys_Reset() { send_keys = {}; }

}  // namespace tesmar
