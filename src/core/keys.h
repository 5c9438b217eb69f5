// The keyboard and the mouse buttons as the main window's messages report them: which keys are down, how often keys and
// buttons went down since the input update took them, and a short ring of typed characters for prompts and text input.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tesmar {

inline constexpr int kScanCodeCount = 128;
inline constexpr int kKeyEscape = 27;

/// KeyTables::button_presses
enum MouseButton : int { kButtonLeft, kButtonRight, kButtonMiddle, kMouseButtonCount };

/// Where the pointer was when a mouse button went down, in client pixels, as the button's message tells it.
struct ButtonPress {
    int x = 0, y = 0;
};

/// Indexed by the 7-bit scan code. The input update copies `held` once a frame and takes one press of each key, so
/// that a key that went down and up again between two updates, or several times, is seen once for each time.
struct KeyTables {
    std::array<uint8_t, kScanCodeCount> held{};     ///< 1 from key-down to key-up.
    std::array<uint8_t, kScanCodeCount> pressed{};  ///< How often the key went down; auto-repeat does not count.
    /// The scan codes of the presses counted in `pressed`, in the order the keys went down.
    std::vector<uint8_t> press_order;
    /// The presses of each mouse button, in the order they came.
    std::array<std::vector<ButtonPress>, kMouseButtonCount> button_presses{};
};

KeyTables& Key_Tables();

/// Forgets everything; the ring is on.
void Key_Reset();

/// Notes a key-down message. While the ring is on, cursor, editing and function keys enter it.
void Key_OnDown(uint32_t virtual_key, int scan_code);

/// Notes a key-up message.
void Key_OnUp(int scan_code);

/// Notes a button-down or double-click message of the mouse, with the pointer's place that it carries.
void Key_OnButtonDown(MouseButton button, ButtonPress where);

/// Puts a typed character into the ring, whether it is on or off.
void Key_OnChar(uint8_t character);

/// Empties the ring.
void Key_EmptyRing();

/// Empties the ring and switches it. It is on during start-up and text input, and off while a game runs.
void Key_SwitchRing(bool on);

/// Whether the ring holds a key.
bool Key_Pending();

/// Non-zero when there is nothing to wait for: a key is in the ring, or the ring is off. Otherwise dispatches one
/// window message, if there is one, and returns 0.
int Key_Poll();

/// Dispatches window messages until Key_Poll is satisfied, without keeping the processor busy.
void Key_Wait();

/// Takes the next character from the ring; 0 when it is empty. A key without a character yields 0, then its scan code.
int Key_Get();

}  // namespace tesmar
