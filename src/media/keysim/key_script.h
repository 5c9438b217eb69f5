// The text of sys_message as a list of keyboard and mouse events: characters, [named keys], [Ctrl-]-style prefixes,
// held modifiers ([ALTDOWN] ... [ALTUP]), clicks and wheel turns.
//
// The translation is a pure function of the text, the system's answers (the layout's keys, the scan codes, the
// modifiers already down) and what an earlier call left; sending the events is the caller's affair. Modifiers are
// pressed as late and released as early as the next key allows, so a run of capitals holds Shift throughout, and an
// Alt or Win that is released alone is preceded by a Ctrl tap so that no menu opens.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tesmar {

/// Modifier bits, left and right.
enum Modifier : uint8_t {
    kLeftCtrl = 0x01,
    kRightCtrl = 0x02,
    kLeftAlt = 0x04,
    kRightAlt = 0x08,
    kLeftShift = 0x10,
    kRightShift = 0x20,
    kLeftWin = 0x40,
    kRightWin = 0x80,
    kAnyCtrl = 0x03,
    kAnyAlt = 0x0C,
    kAnyShift = 0x30,
    kAnyWin = 0xC0,
};

/// The two marks in the events' extra information: the second on mouse events and on the modifiers sent just before
/// a key or button, the first on every other key event.
inline constexpr uint32_t kKeyTag = 0x5E4D0001;
inline constexpr uint32_t kModifierTag = 0x5E4D0002;

/// One event, as the system's INPUT record takes it.
struct InputEvent {
    bool mouse = false;
    uint16_t key = 0;    ///< keyboard: the virtual key
    uint16_t scan = 0;   ///< keyboard: the low byte of the scan code
    uint32_t flags = 0;  ///< KEYEVENTF_ or MOUSEEVENTF_ bits
    int32_t dx = 0, dy = 0;
    int32_t mouse_data = 0;
    uint32_t tag = kKeyTag;
    bool operator==(const InputEvent&) const = default;
};

enum : uint32_t { kKeyExtended = 0x1, kKeyUp = 0x2 };
enum : uint32_t {
    kMouseMove = 0x1,
    kMouseLeftDown = 0x2,
    kMouseLeftUp = 0x4,
    kMouseRightDown = 0x8,
    kMouseRightUp = 0x10,
    kMouseMiddleDown = 0x20,
    kMouseMiddleUp = 0x40,
    kMouseXDown = 0x80,
    kMouseXUp = 0x100,
    kMouseWheel = 0x800,
    kMouseHWheel = 0x1000,
    kMouseAbsolute = 0x8000,
};

/// What the system answers, and what it is.
struct KeySystem {
    /// The layout's key for a character as VkKeyScanEx gives it: shift state above, key below; -1 for none.
    int16_t (*key_for_char)(uint8_t character) = nullptr;
    /// MapVirtualKey: the scan code of a key (mode 0), or the key of a scan code (mode 1).
    uint32_t (*map_key)(uint32_t code, uint32_t mode) = nullptr;
    bool altgr_layout = false;  ///< Ctrl and Alt together type characters on it
    bool family_9x = false;
    bool nt5_or_later = true;
    bool buttons_swapped = false;
    uint8_t modifiers_down = 0;          ///< as the keyboard is now
    int32_t window_x = 0, window_y = 0;  ///< the foreground window's top-left corner, for clicks at a position
    int32_t screen_width = 1, screen_height = 1;
};

/// What one call leaves for the next.
struct KeyScriptMemory {
    enum class Kind : uint8_t { kNone, kDown, kUp, kPress } last_kind = Kind::kNone;
    uint16_t last_key = 0;
    uint16_t held_by_name = 0;  ///< the key of a ...DOWN name when that was the item before
};

/// The events of a text; empty for an empty one, or one of names that match nothing.
std::vector<InputEvent> KeyScript_Translate(std::string_view text, const KeySystem& system, KeyScriptMemory& memory);

/// The virtual key of a name of the key-name table, without regard to case; 0 for none.
uint16_t KeyScript_NamedKey(std::string_view name);

}  // namespace tesmar
