// The key ring works like a text console's: a key without a character is stored as its scan code in the second byte,
// and reads as a zero followed by that code.
#include "core/keys.h"

#include <windows.h>

namespace tesmar {
namespace {

// Room for a whole burst: sys_message types its text into the ring in one go, before a text input reads any of it.
constexpr unsigned kRingSize = 1024;

struct Keyboard {
    KeyTables tables;
    std::array<uint32_t, kRingSize> ring{};
    unsigned read_index = 0;
    unsigned write_index = 0;
    bool ring_on = true;
} keyboard;

void PutIntoRing(uint32_t code) {
    keyboard.ring[keyboard.write_index] = code;
    keyboard.write_index = (keyboard.write_index + 1) % kRingSize;
    // A full ring would look empty; drop its oldest key instead of all of them.
    if (keyboard.write_index == keyboard.read_index) keyboard.read_index = (keyboard.read_index + 1) % kRingSize;
}

/// The console's code for a key that types no character, or 0.
uint8_t ConsoleCode(uint32_t virtual_key) {
    if (virtual_key >= VK_F1 && virtual_key <= VK_F10) return 0x3B + (virtual_key - VK_F1);
    switch (virtual_key) {
        case VK_PRIOR: return 0x49;
        case VK_NEXT: return 0x51;
        case VK_END: return 0x4F;
        case VK_HOME: return 0x47;
        case VK_LEFT: return 0x4B;
        case VK_UP: return 0x48;
        case VK_RIGHT: return 0x4D;
        case VK_DOWN: return 0x50;
        case VK_INSERT: return 0x25;
        case VK_DELETE: return 0x53;
        default: return 0;
    }
}

/// More presses than an update can take in a few seconds are not kept.
bool CountPress(uint8_t& presses) {
    if (presses == UINT8_MAX) return false;
    ++presses;
    return true;
}

}  // namespace

KeyTables& Key_Tables() { return keyboard.tables; }

void Key_Reset() { keyboard = {}; }

void Key_OnDown(uint32_t virtual_key, int scan_code) {
    KeyTables& tables = keyboard.tables;
    if (!tables.held[scan_code] && CountPress(tables.pressed[scan_code])) {
        tables.press_order.push_back(static_cast<uint8_t>(scan_code));
    }
    tables.held[scan_code] = 1;
    if (uint8_t code = ConsoleCode(virtual_key); code && keyboard.ring_on) PutIntoRing(code << 8);
}

void Key_OnUp(int scan_code) { keyboard.tables.held[scan_code] = 0; }

void Key_OnButtonDown(MouseButton button, ButtonPress where) {
    std::vector<ButtonPress>& presses = keyboard.tables.button_presses[button];
    if (presses.size() < UINT8_MAX) presses.push_back(where);
}

void Key_OnChar(uint8_t character) {
    if (character != 0) PutIntoRing(character);
}

void Key_EmptyRing() { keyboard.read_index = keyboard.write_index = 0; }

void Key_SwitchRing(bool on) {
    Key_EmptyRing();
    keyboard.ring_on = on;
}

bool Key_Pending() { return keyboard.read_index != keyboard.write_index; }

int Key_Poll() {
    if (!keyboard.ring_on) return 1;
    if (Key_Pending()) return static_cast<int>(keyboard.ring[keyboard.read_index]);
    if (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

void Key_Wait() {
    constexpr DWORD kLongestNap = 50;
    while (!Key_Poll()) {
        if (!Key_Pending()) MsgWaitForMultipleObjectsEx(0, nullptr, kLongestNap, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

int Key_Get() {
    if (!Key_Pending()) return 0;
    uint32_t& entry = keyboard.ring[keyboard.read_index];
    const int character = entry & 0xFF;
    if (character == 0) {
        entry >>= 8;
    } else {
        keyboard.read_index = (keyboard.read_index + 1) % kRingSize;
    }
    return character;
}

}  // namespace tesmar
