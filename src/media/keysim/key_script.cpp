// One Translator walks the text once; its three modifier sets are what the text holds down (persistent), what the
// next key is to be typed with (pending), and what the events queued so far have left down (simulated).
#include "media/keysim/key_script.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "base/text.h"

namespace tesmar {
namespace {

// Turns a message text into a list of input events without sending any of them. Run cuts the text
// into bracketed tokens and single bytes, and each item ends in a key press, a click, an Alt code,
// a held modifier or a change to the pending set. Before a key or click, SetModifiers moves the
// keyboard from the simulated state to the one wanted. Append records the key events and updates
// that simulated state, so later decisions rest on what is already queued. The caller's
// KeyScriptMemory carries the last key event and the last held name from one call to the next.
enum VirtualKey : uint16_t {
    kVkLeftButton = 1,
    kVkRightButton = 2,
    kVkMiddleButton = 4,
    kVkX1 = 5,
    kVkX2 = 6,
    kVkBreak = 3,
    kVkEnter = 13,
    kVkShift = 16,
    kVkCtrl = 17,
    kVkAlt = 18,
    kVkPrintScreen = 44,
    kVkLeftWin = 91,
    kVkRightWin = 92,
    kVkApps = 93,
    kVkPad0 = 96,
    kVkLeftShift = 160,
    kVkRightShift = 161,
    kVkLeftCtrl = 162,
    kVkRightCtrl = 163,
    kVkLeftAlt = 164,
    kVkRightAlt = 165,
    // The values from here to kVkWheelUp must stay contiguous, because IsMouseKey tests them as
    // one range.
    kVkPrimary = 154,
    kVkSecondary = 155,
    kVkWheelLeft = 156,
    kVkWheelRight = 157,
    kVkWheelDown = 158,
    kVkWheelUp = 159,
};

// Marks an extended key above the low byte of a scan code. Append splits it off again: 0x11D goes
// out as scan 0x1D with kKeyExtended set.
constexpr uint32_t kExtendedScan = 0x100;
constexpr int32_t kWheelNotch = 120;

// Mouse buttons and wheel turns share this table with the keyboard keys, and PressKey tells them
// apart later. Several names may give one key, as "num+" and "plus" both give 107.
struct NamedKey {
    const char* name;
    uint16_t key;
};

// First match wins, so "ctrlL" stands before "ctrl".
constexpr NamedKey kNamedKeys[] = {
    {"num0", 96},       {"num1", 97},      {"num2", 98},     {"num3", 99},     {"num4", 100},   {"num5", 101},
    {"num6", 102},      {"num7", 103},     {"num8", 104},    {"num9", 105},    {"num*", 106},   {"num/", 111},
    {"num+", 107},      {"plus", 107},     {"num-", 109},    {"minusc-", 109}, {"num.", 110},   {"numlk", 144},
    {"scrlk", 145},     {"caps", 20},      {"esc", 27},      {"tab", 9},       {"space", 32},   {"bksp", 8},
    {"enter", 13},      {"del", 46},       {"ins", 45},      {"clear", 12},    {"cuu", 38},     {"cud", 40},
    {"cul", 37},        {"cur", 39},       {"home", 36},     {"end", 35},      {"pgup", 33},    {"pgdn", 34},
    {"prtscr", 44},     {"break", 3},      {"pause", 19},    {"help", 47},     {"sleep", 95},   {"apps", 93},
    {"ctrlL", 162},     {"ctrlR", 163},    {"ctrl", 17},     {"shiftL", 160},  {"shiftR", 161}, {"shift", 16},
    {"altL", 164},      {"altR", 165},     {"alt", 18},      {"winL", 91},     {"winR", 92},    {"win", 91},
    {"F1", 112},        {"F2", 113},       {"F3", 114},      {"F4", 115},      {"F5", 116},     {"F6", 117},
    {"F7", 118},        {"F8", 119},       {"F9", 120},      {"F10", 121},     {"F11", 122},    {"F12", 123},
    {"F13", 124},       {"F14", 125},      {"F15", 126},     {"F16", 127},     {"F17", 128},    {"F18", 129},
    {"F19", 130},       {"F20", 131},      {"F21", 132},     {"F22", 133},     {"F23", 134},    {"F24", 135},
    {"mute", 173},      {"volDn", 174},    {"volUp", 175},   {"cdNext", 176},  {"cdPrev", 177}, {"cdStop", 178},
    {"cdPause", 179},   {"back", 166},     {"forward", 167}, {"refresh", 168}, {"stop", 169},   {"search", 170},
    {"favorites", 171}, {"homepage", 172}, {"mail", 180},    {"media", 181},   {"app1", 182},   {"app2", 183},
    {"left", 1},        {"right", 2},      {"middle", 4},    {"ext1", 5},      {"ext2", 6},     {"wheelL", 156},
    {"wheelR", 157},    {"wheelDn", 158},  {"wheelUp", 159},
};
// Adding or removing a name means changing this count too, so a row lost by accident stops the
// build.
static_assert(std::size(kNamedKeys) == 105);

struct CodePair {
    uint16_t from, to;
};
// ScanOf looks here before it asks the layout. The right-hand modifiers carry the extended mark,
// which is how they stay distinct from the left ones: 162 gives 0x1D, 163 gives 0x11D.
constexpr CodePair kScanOfKey[] = {
    {96, 0x52},  {97, 0x4F},   {98, 0x50},  {99, 0x51},   {100, 0x4B}, {101, 0x4C},  {102, 0x4D},  {103, 0x47},
    {104, 0x48}, {105, 0x49},  {106, 0x37}, {107, 0x4E},  {109, 0x4A}, {110, 0x53},  {111, 0x135}, {144, 0x145},
    {160, 0x2A}, {161, 0x136}, {162, 0x1D}, {163, 0x11D}, {164, 0x38}, {165, 0x138}, {91, 0x15B},  {92, 0x15C},
};
// Not the inverse of kScanOfKey. Pad key 103 has scan 0x47, but scan 0x47 gives 36, the key named
// "home".
constexpr CodePair kKeyOfScan[] = {
    {0x1D, 162}, {0x2A, 160}, {0x37, 106},  {0x38, 164},  {0x47, 36},   {0x48, 38},   {0x49, 33},   {0x4A, 109},
    {0x4B, 37},  {0x4C, 12},  {0x4D, 39},   {0x4E, 107},  {0x4F, 35},   {0x50, 40},   {0x51, 34},   {0x52, 45},
    {0x53, 46},  {0x11C, 13}, {0x11D, 163}, {0x135, 111}, {0x136, 161}, {0x138, 165}, {0x145, 144},
};
constexpr CodePair kModifierOfScan[] = {
    {0x1D, kLeftCtrl},    {0x2A, kLeftShift}, {0x38, kLeftAlt},  {0x11D, kRightCtrl},
    {0x136, kRightShift}, {0x138, kRightAlt}, {0x15B, kLeftWin}, {0x15C, kRightWin},
};

// The searched code is wider than the table's field, so a value above 0xFFFF matches nothing
// instead of being cut down to some valid code.
std::optional<uint16_t> Lookup(std::span<const CodePair> table, uint32_t from) {
    for (const CodePair& pair : table) {
        if (pair.from == from) return pair.to;
    }
    return std::nullopt;
}

// Gives 0 for a key that is no modifier, which PressKey uses as its test. The side-neutral Shift,
// Ctrl and Alt take their side from the scan code and count as left unless it is the right key's:
// key 17 with scan 0x11D is kRightCtrl, with any other scan kLeftCtrl.
uint8_t ModifierBit(uint32_t key, uint32_t scan) {
    switch (key) {
        case kVkLeftShift: return kLeftShift;
        case kVkRightShift: return kRightShift;
        case kVkLeftCtrl: return kLeftCtrl;
        case kVkRightCtrl: return kRightCtrl;
        case kVkLeftAlt: return kLeftAlt;
        case kVkRightAlt: return kRightAlt;
        case kVkLeftWin: return kLeftWin;
        case kVkRightWin: return kRightWin;
        case kVkShift: return scan == 0x136 ? kRightShift : kLeftShift;
        case kVkCtrl: return scan == 0x11D ? kRightCtrl : kLeftCtrl;
        case kVkAlt: return scan == 0x138 ? kRightAlt : kLeftAlt;
        // Without a virtual key the scan code alone decides.
        case 0: return static_cast<uint8_t>(Lookup(kModifierOfScan, scan).value_or(0));
        default: return 0;
    }
}

bool IsMouseKey(uint32_t key) {
    return key == kVkLeftButton || key == kVkRightButton || key == kVkMiddleButton || key == kVkX1 || key == kVkX2 ||
           (key >= kVkPrimary && key <= kVkWheelUp);
}

// Relative to the window corner held in KeySystem; MouseEvent adds that offset.
struct Position {
    int32_t x, y;
};

/// The arguments of a Click token: numbers for the position, or a single one for the count.
struct ClickArguments {
    // Without a position the mouse events carry no move flags, so the click lands where the
    // pointer already is.
    std::optional<Position> position;
    int count = 1;
};

/// A number as the Click token takes it: a sign, then decimals (of which the whole part counts) or 0x and hex digits.
std::optional<int32_t> ParseNumber(std::string_view word) {
    // The C conversion functions need a terminating null, which a slice of the text doesn't have.
    const std::string text(word);
    const char* begin = text.c_str();
    char* end = nullptr;
    const bool negative = *begin == '-';
    const char* digits = *begin == '-' || *begin == '+' ? begin + 1 : begin;
    double value = 0;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = static_cast<double>(std::strtoul(digits + 2, &end, 16));
        // "0x" with no digit after it is no number.
        if (end == digits + 2) return std::nullopt;
    } else {
        // strtod would also take "inf", "nan" or a second sign, so the first character is checked
        // beforehand; ".5" passes, "+-5" does not.
        if (!Char_IsDigit(*digits) && !(*digits == '.' && Char_IsDigit(digits[1]))) return std::nullopt;
        value = std::strtod(digits, &end);
    }
    // Anything left over rejects the whole word, so "12px" is no number rather than 12.
    if (*end != '\0') return std::nullopt;
    const double whole = negative ? -value : value;
    // The cast cuts towards zero: "-2.7" becomes -2.
    return static_cast<int32_t>(whole);
}

// Words that are no numbers are skipped, and so is anything after the second number. " 3" gives
// three clicks without a position, " 10, 20" one click at (10, 20), and an empty string one click
// where the pointer is.
ClickArguments ParseClick(std::string_view arguments) {
    std::vector<int32_t> numbers;
    size_t at = 0;
    while (at < arguments.size()) {
        const size_t start = arguments.find_first_not_of(" \t,", at);
        if (start == std::string_view::npos) break;
        // For the last word the search gives npos, which min turns into the end of the text.
        const size_t stop = std::min(arguments.find_first_of(" \t,", start), arguments.size());
        if (auto number = ParseNumber(arguments.substr(start, stop - start))) numbers.push_back(*number);
        at = stop;
    }
    if (numbers.size() == 1) return {std::nullopt, numbers[0]};
    if (numbers.size() >= 2) return {Position{numbers[0], numbers[1]}, 1};
    return {};
}

// Serves one text: Run moves the event list out and doesn't reset the modifier sets. It keeps
// references to the system and the memory, so both must outlive it.
class Translator {
public:
    // The simulated set starts from the keys really down. If the user holds Left Shift and the
    // text is "a", the first thing queued is therefore a Shift release.
    Translator(const KeySystem& system, KeyScriptMemory& memory)
        : system_(system), memory_(memory), simulated_(system.modifiers_down) {
        events_.reserve(kFirstCapacity);
    }

    std::vector<InputEvent> Run(std::string_view text) {
        size_t at = 0;
        // The first ']' after the last '[' that looked for one. It stays the first after every later '[' before it,
        // and none is looked for again once the text has none left, so the text is scanned once.
        size_t next_close = 0;
        while (at < text.size()) {
            const char byte = text[at];
            if (byte == '[' && next_close <= at) next_close = text.find(']', at + 1);
            const size_t close = byte == '[' ? next_close : std::string_view::npos;
            // A stray ']' or a '[' that is never closed is dropped. The continue skips the
            // bookkeeping below, so such a byte doesn't count as an item between a held name and
            // its release.
            if (byte == ']' || (byte == '[' && close == std::string_view::npos)) {
                ++at;
                continue;
            }
            const bool held_before = memory_.held_by_name != 0;
            if (byte == '[') {
                Token(text.substr(at + 1, close - at - 1), close + 1 < text.size() ? text[close + 1] : '\0');
                at = close + 1;
            } else {
                PlainCharacter(static_cast<uint8_t>(byte));
                ++at;
            }
            // A held name is remembered through the item right after it and no longer. In
            // "[LWINDOWN][LWINUP]" the second token still sees it; with a letter between them it
            // is already cleared.
            if (held_before && !held_now_) memory_.held_by_name = 0;
            held_now_ = false;
        }
        // Leaves down just what the text itself still holds. If nothing was queued, the user's own
        // modifiers are left alone.
        if (!events_.empty()) SetModifiers(persistent_, simulated_, true, true, kKeyTag);
        return std::move(events_);
    }

private:
    static constexpr size_t kFirstCapacity = 500;

    uint32_t ScanOf(uint32_t key) const {
        if (auto scan = Lookup(kScanOfKey, key)) return *scan;
        const uint32_t scan = system_.map_key ? system_.map_key(key, 0) : 0;
        // These three get the extended mark added here, since the table above doesn't list them.
        return key == kVkBreak || key == kVkPrintScreen || key == kVkApps ? scan + kExtendedScan : scan;
    }

    uint32_t KeyOf(uint32_t scan) const {
        if (auto key = Lookup(kKeyOfScan, scan)) return *key;
        // The mark is masked off for the layout's answer, so a scan that isn't in the table, such
        // as 0x15B, is looked up as 0x5B.
        return system_.map_key ? system_.map_key(scan & 0xFF, 1) : 0;
    }

    // Every keyboard event must be queued through here, or simulated_ drifts from the queue and
    // later modifier changes come out wrong. The scan has to arrive with its extended mark,
    // because ModifierBit needs it to find the side of a neutral key.
    void Append(uint16_t key, uint32_t scan, bool up, uint32_t tag) {
        InputEvent event{.key = key, .scan = static_cast<uint16_t>(scan & 0xFF), .tag = tag};
        if (scan > 0xFF) event.flags |= kKeyExtended;
        if (up) event.flags |= kKeyUp;
        events_.push_back(event);
        const uint8_t bit = ModifierBit(key, scan);
        simulated_ = up ? simulated_ & ~bit : simulated_ | bit;
    }

    // Fills in whichever of key and scan is 0 from the other, queues the down, the up or both, and
    // notes the event for the next item or call. With both 0 nothing is queued and the memory
    // stays as it was.
    void KeyEvent(KeyScriptMemory::Kind kind, uint32_t key, uint32_t scan, uint32_t tag) {
        if (key == 0 && scan == 0) return;
        if (key == 0) key = KeyOf(scan);
        if (scan == 0) scan = ScanOf(key);
        // Folds the sided keys into the neutral ones: 160 and 161 become 16, 162 and 163 become
        // 17, 164 and 165 become 18. It must follow the scan lookup, since afterwards the scan
        // alone still tells left from right.
        if (system_.family_9x && key >= kVkLeftShift && key <= kVkRightAlt) key = kVkShift + (key - kVkLeftShift) / 2;
        if (kind != KeyScriptMemory::Kind::kUp) Append(static_cast<uint16_t>(key), scan, false, tag);
        if (kind != KeyScriptMemory::Kind::kDown) Append(static_cast<uint16_t>(key), scan, true, tag);
        memory_.last_kind = kind;
        memory_.last_key = static_cast<uint16_t>(key);
    }

    void Down(uint32_t key, uint32_t tag) { KeyEvent(KeyScriptMemory::Kind::kDown, key, 0, tag); }
    void Up(uint32_t key, uint32_t tag) { KeyEvent(KeyScriptMemory::Kind::kUp, key, 0, tag); }
    void CtrlTap(uint32_t tag) { KeyEvent(KeyScriptMemory::Kind::kPress, kVkCtrl, 0, tag); }

    /// Presses and releases modifier keys to go from `current` to `target`, in an order that opens no menu and that
    /// keeps an AltGr layout's fake Left Ctrl in mind.
    void SetModifiers(uint8_t target, uint8_t current, bool restoring, bool tap_allowed, uint32_t tag) {
        if (target == current) return;
        const bool altgr = system_.altgr_layout;
        const auto has = [](uint8_t set, uint8_t bits) { return (set & bits) != 0; };
        // This test and the next compare the two arguments as they came in; the working copies c
        // and t below may change on the way.
        const auto released = [&](uint8_t bit) { return has(current, bit) && !has(target, bit); };
        const auto pressed = [&](uint8_t bit) { return has(target, bit) && !has(current, bit); };
        const bool no_ctrl = !has(current, kAnyCtrl);
        const bool target_no_ctrl = !has(target, kAnyCtrl) && !(altgr && has(target, kRightAlt));
        // Nothing but Win can be down, the state in which letting go of Win would open the Start
        // menu.
        const bool bare = no_ctrl && !has(current, kAnyAlt | kAnyShift);
        // If Ctrl, Alt or Shift is about to go down anyway, the release of Win waits until then
        // and needs no Ctrl tap. Going from Left Win to Left Shift queues Shift down, then Win up.
        const bool win_last = bare && (!target_no_ctrl || has(target, kAnyAlt | kAnyShift));
        // The same idea for Alt, with the coming Ctrl as the key that covers its release.
        const bool alt_last = no_ctrl && !target_no_ctrl;
        // An old Shift goes up ahead of a newly pressed Alt, or ahead of the Ctrl being added, so
        // the two aren't held together by accident.
        const bool shift_first = alt_last || (!has(current, kAnyAlt) && has(target, kAnyAlt));
        // When restoring, no key follows to cover the new Alt, so its press is enclosed in Ctrl
        // down and Ctrl up. With Ctrl on either side of the change there is no need.
        const bool wrap_alt = restoring && no_ctrl && target_no_ctrl;
        const bool wrap_win = wrap_alt && !has(target | current, kAnyAlt | kAnyShift);
        uint8_t c = current;
        uint8_t t = target;

        const auto wrapped_down = [&](uint32_t key, bool wrap) {
            if (wrap) Down(kVkCtrl, tag);
            Down(key, tag);
            if (wrap) Up(kVkCtrl, tag);
        };
        if (released(kLeftWin) && !win_last) {
            if (bare && tap_allowed) CtrlTap(tag);
            Up(kVkLeftWin, tag);
        }
        if (pressed(kLeftWin)) wrapped_down(kVkLeftWin, wrap_win);
        if (released(kRightWin) && !win_last) {
            if (bare) CtrlTap(tag);
            Up(kVkRightWin, tag);
        }
        if (pressed(kRightWin)) wrapped_down(kVkRightWin, wrap_win);
        if (shift_first) {
            if (released(kLeftShift)) Up(kVkLeftShift, tag);
            if (released(kRightShift)) Up(kVkRightShift, tag);
        }
        if (released(kLeftAlt) && !alt_last) {
            if (no_ctrl && tap_allowed) CtrlTap(tag);
            Up(kVkLeftAlt, tag);
        }
        if (pressed(kLeftAlt)) wrapped_down(kVkLeftAlt, wrap_alt);
        if (released(kRightAlt)) {
            if (altgr) {
                // On such a layout the system lifts the fake Left Ctrl together with Right Alt.
                // Dropping it from c means that no extra release is queued, and that a Left Ctrl
                // in the target is pressed anew.
                c &= ~kLeftCtrl;
                Up(kVkRightAlt, tag);
            } else if (!alt_last) {
                if (no_ctrl && tap_allowed) CtrlTap(tag);
                Up(kVkRightAlt, tag);
            }
        }
        if (pressed(kRightAlt)) {
            // Not reached on an AltGr layout, where a target with Right Alt makes target_no_ctrl
            // false.
            if (wrap_alt) {
                wrapped_down(kVkRightAlt, true);
            } else {
                // A Left Ctrl already down is let go first, so the one that Right Alt brings along
                // takes its place. Marking it in both c and t then keeps the Ctrl step below from
                // touching it.
                if (altgr && has(c, kLeftCtrl)) Up(kVkLeftCtrl, tag);
                Down(kVkRightAlt, tag);
                if (altgr) {
                    c |= kLeftCtrl;
                    t |= kLeftCtrl;
                }
            }
        }
        // The last condition spares the Left Ctrl that belongs to a Right Alt still wanted on an
        // AltGr layout.
        if (has(c, kLeftCtrl) && !has(t, kLeftCtrl) && !(altgr && has(t, kRightAlt))) {
            Up(kVkLeftCtrl, tag);
        } else if (has(t, kLeftCtrl) && !has(c, kLeftCtrl)) {
            Down(kVkLeftCtrl, tag);
        }
        if (has(c, kRightCtrl) && !has(t, kRightCtrl)) {
            Up(kVkRightCtrl, tag);
        } else if (has(t, kRightCtrl) && !has(c, kRightCtrl)) {
            Down(kVkRightCtrl, tag);
        }
        for (const auto& [bit, key] : {std::pair{kLeftShift, kVkLeftShift}, std::pair{kRightShift, kVkRightShift}}) {
            if (released(bit) && !shift_first) {
                Up(key, tag);
            } else if (has(t, bit) && !has(c, bit)) {
                Down(key, tag);
            }
        }
        // The modifiers that cover the postponed releases are down by now; moving these two blocks
        // up would let Win or Alt go alone.
        if (win_last) {
            if (released(kLeftWin)) Up(kVkLeftWin, tag);
            if (released(kRightWin)) Up(kVkRightWin, tag);
        }
        if (alt_last) {
            if (released(kLeftAlt)) Up(kVkLeftAlt, tag);
            // On an AltGr layout Right Alt was already released above.
            if (released(kRightAlt) && !altgr) Up(kVkRightAlt, tag);
        }
    }

    void MouseEvent(uint32_t flags, int32_t data, const std::optional<Position>& at) {
        InputEvent event{.mouse = true, .flags = flags, .mouse_data = data, .tag = kModifierTag};
        if (at) {
            event.flags |= kMouseMove | kMouseAbsolute;
            // Absolute mouse positions run over 65536 steps per screen axis, and the added 1 makes
            // up for the division rounding down. On a screen 1920 wide, x = 100 gives 3413 + 1 =
            // 3414, which maps back to pixel 100, while 3413 would fall on 99. The max keeps a
            // width of 0 from dividing by zero.
            event.dx = (at->x + system_.window_x) * 65536 / std::max(system_.screen_width, 1) + 1;
            event.dy = (at->y + system_.window_y) * 65536 / std::max(system_.screen_height, 1) + 1;
        }
        events_.push_back(event);
    }

    void Click(uint32_t key, const std::optional<Position>& at) {
        // The pointer moves in an event of its own before the button goes down, so a click at a
        // position queues three events: move, down, up.
        if (at) MouseEvent(0, 0, at);
        const auto button = [&](uint32_t down, uint32_t up, int32_t data = 0) {
            MouseEvent(down, data, at);
            MouseEvent(up, data, at);
        };
        // The button events name the physical buttons, so the primary one is the right button when
        // the user has swapped them. The plain "left" and "right" names are not affected by this.
        if (key == kVkPrimary) key = system_.buttons_swapped ? kVkRightButton : kVkLeftButton;
        if (key == kVkSecondary) key = system_.buttons_swapped ? kVkLeftButton : kVkRightButton;
        switch (key) {
            case kVkLeftButton: return button(kMouseLeftDown, kMouseLeftUp);
            case kVkRightButton: return button(kMouseRightDown, kMouseRightUp);
            case kVkMiddleButton: return button(kMouseMiddleDown, kMouseMiddleUp);
            case kVkX1: return button(kMouseXDown, kMouseXUp, 1);
            case kVkX2: return button(kMouseXDown, kMouseXUp, 2);
            case kVkWheelUp: return MouseEvent(kMouseWheel, kWheelNotch, at);
            case kVkWheelDown: return MouseEvent(kMouseWheel, -kWheelNotch, at);
            case kVkWheelRight: return MouseEvent(kMouseHWheel, kWheelNotch, at);
            case kVkWheelLeft: return MouseEvent(kMouseHWheel, -kWheelNotch, at);
            default: return;
        }
    }

    // Sends a key or click count times. A modifier named as a key goes out as it is, with no
    // adjustment before or after it.
    void PressKey(uint32_t key, uint32_t scan, int count, const std::optional<Position>& at) {
        const bool modifier = ModifierBit(key, scan) != 0;
        for (int i = 0; i < count; ++i) {
            // Repeated on each pass, but it returns at once when the state already fits. That is
            // why Shift stays down through "AB" instead of being pressed twice.
            if (!modifier) SetModifiers(pending_ | persistent_, simulated_, false, true, kModifierTag);
            if (IsMouseKey(key)) {
                Click(key, at);
            } else {
                KeyEvent(KeyScriptMemory::Kind::kPress, key, scan, kKeyTag);
            }
        }
        if (modifier) return;
        // Alt and Win that the text doesn't hold go up right after the key, while Ctrl and Shift
        // may wait for the next one. The key just sent covers the release, hence no tap is
        // allowed.
        const uint8_t added_alt_win = simulated_ & ~persistent_ & (kAnyAlt | kAnyWin);
        if (added_alt_win) SetModifiers(simulated_ & ~added_alt_win, simulated_, true, false, kKeyTag);
    }

    // Types a character the layout has no key for by holding Alt and entering its number on the
    // pad.
    void AltCode(uint8_t character) {
        // Ctrl, Shift and Right Alt would spoil the number entry, so they are taken out of the
        // state first.
        const uint8_t keep = simulated_ & ~(kAnyCtrl | kRightAlt | kAnyShift);
        SetModifiers(keep | kLeftAlt, simulated_, false, true, kModifierTag);
        std::string digits = std::to_string(character);
        // The leading 0 selects the Windows code page rather than the OEM one: 233 is typed as
        // 0233, 65 as 65.
        if (character >= 128) digits.insert(digits.begin(), '0');
        for (const char digit : digits) KeyEvent(KeyScriptMemory::Kind::kPress, kVkPad0 + (digit - '0'), 0, kKeyTag);
        // Letting go of Alt is what produces the character. simulated_ then lacks Alt, so a text
        // that holds it gets it pressed again before the next key.
        Up(kVkAlt, kKeyTag);
        pending_ = 0;
    }

    /// The layout's key for a character, with the modifiers it needs added to the pending set; 0 for none.
    uint32_t KeyForCharacter(uint8_t character) {
        const int16_t found = system_.key_for_char ? system_.key_for_char(character) : -1;
        if (found == -1) return 0;
        const uint8_t shift_state = static_cast<uint16_t>(found) >> 8;
        // Bit 1 is Shift, 2 is Ctrl, 4 is Alt. An answer of 0x0141 means key 0x41 with Shift.
        const bool shift = shift_state & 1, ctrl = shift_state & 2, alt = shift_state & 4;
        // Ctrl and Alt together are asked for as Right Alt alone. In the other cases a modifier is
        // added just when neither side of it is pending yet.
        if (ctrl && alt && system_.nt5_or_later) {
            pending_ |= kRightAlt;
            if (shift && !(pending_ & kAnyShift)) pending_ |= kLeftShift;
        } else {
            if (ctrl && !(pending_ & kAnyCtrl)) pending_ |= kLeftCtrl;
            if (alt && !(pending_ & kAnyAlt)) pending_ |= kLeftAlt;
            if (shift && !(pending_ & kAnyShift)) pending_ |= kLeftShift;
        }
        return static_cast<uint16_t>(found) & 0xFF;
    }

    void PlainCharacter(uint8_t character) {
        constexpr uint8_t kLineFeed = 10;
        if (character == kLineFeed) {
            // A line break is typed as a bare Enter, so a prefix such as [Ctrl-] right before it
            // has no effect.
            pending_ = 0;
            PressKey(kVkEnter, 0, 1, std::nullopt);
        } else if (const uint32_t key = KeyForCharacter(character)) {
            PressKey(key, 0, 1, std::nullopt);
        } else {
            AltCode(character);
        }
        pending_ = 0;
    }

    void Token(std::string_view token, char after) {
        const size_t first = token.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            // "[]]" types a closing bracket: the token is empty and the byte after it is ']',
            // which Run then drops as a stray one. A plain "[]" cancels the prefixes gathered so
            // far.
            if (after == ']') {
                KeyName("]");
            } else {
                pending_ = 0;
            }
            return;
        }
        token.remove_prefix(first);
        const auto starts = [&](std::string_view prefix) {
            return token.size() >= prefix.size() && Str_EqualNoCase(token.substr(0, prefix.size()), prefix);
        };
        // Does nothing when the text already holds either side of that modifier.
        const auto add_pending = [&](uint8_t bit, uint8_t group) {
            if (!(persistent_ & group)) pending_ |= bit;
        };
        // The prefixes return without clearing pending_, so they add up until the next key. The
        // rest of the token is ignored, which means the key has to follow the bracket, as in
        // [Ctrl-]c.
        if (starts("Ctrl-")) return add_pending(kLeftCtrl, kAnyCtrl);
        if (starts("Shift-")) return add_pending(kLeftShift, kAnyShift);
        if (starts("Alt-")) return add_pending(kLeftAlt, kAnyAlt);
        if (starts("Win-")) return add_pending(kLeftWin, kAnyWin);
        if (starts("Click")) {
            const ClickArguments click = ParseClick(token.substr(5));
            // A count of 0 or less clicks nothing, but the prefixes are used up all the same.
            if (click.count >= 1) PressKey(kVkPrimary, 0, click.count, click.position);
            pending_ = 0;
            return;
        }
        KeyName(token);
    }

    // Tries the layout for a single character, then the key names, then a hexadecimal scan code,
    // and last the held-modifier names. The names must come before the scan codes because "scrlk"
    // also begins with SC.
    void KeyName(std::string_view name) {
        uint32_t key = 0, scan = 0;
        if (name.size() == 1) {
            key = KeyForCharacter(static_cast<uint8_t>(name[0]));
        } else if (const uint16_t named = KeyScript_NamedKey(name)) {
            key = named;
        } else if (name.size() > 2 && Str_EqualNoCase(name.substr(0, 2), "SC")) {
            char* end = nullptr;
            const std::string digits(name.substr(2));
            scan = static_cast<uint32_t>(std::strtoul(digits.c_str(), &end, 16));
            // Trailing characters that are not hexadecimal void the code. "SC11D" gives scan 0x11D
            // and, through the table, key 163.
            if (*end != '\0') scan = 0;
            if (scan) key = KeyOf(scan);
        }
        if (key || scan) {
            // The scan goes along as written, so "SC47" sends key 36 with scan 0x47; a scan
            // without a known key is still sent.
            PressKey(key, scan, 1, std::nullopt);
        } else if (name.size() == 1) {
            AltCode(static_cast<uint8_t>(name[0]));
        } else {
            ModifierName(name);
        }
        pending_ = 0;
    }

    /// [ALTDOWN], [SHIFTUP], [LWINDOWN] and the others.
    void ModifierName(std::string_view name) {
        // For Win the group is one side, for the others both, so [SHIFTUP] ends a hold on either
        // Shift.
        struct Name {
            const char* text;
            uint16_t key;
            bool down;
            uint8_t group;
        };
        static constexpr Name kNames[] = {
            {"ALTDOWN", kVkAlt, true, kAnyAlt},         {"ALTUP", kVkAlt, false, kAnyAlt},
            {"SHIFTDOWN", kVkShift, true, kAnyShift},   {"SHIFTUP", kVkShift, false, kAnyShift},
            {"CTRLDOWN", kVkCtrl, true, kAnyCtrl},      {"CONTROLDOWN", kVkCtrl, true, kAnyCtrl},
            {"CTRLUP", kVkCtrl, false, kAnyCtrl},       {"CONTROLUP", kVkCtrl, false, kAnyCtrl},
            {"LWINDOWN", kVkLeftWin, true, kLeftWin},   {"LWINUP", kVkLeftWin, false, kLeftWin},
            {"RWINDOWN", kVkRightWin, true, kRightWin}, {"RWINUP", kVkRightWin, false, kRightWin},
        };
        const Name* found = nullptr;
        for (const Name& entry : kNames) {
            if (Str_EqualNoCase(name, entry.text)) found = &entry;
        }
        if (!found) return;
        const bool win = found->key == kVkLeftWin || found->key == kVkRightWin;
        if (found->down) {
            if (win) {
                persistent_ |= found->group;
            } else if (!(persistent_ & found->group)) {
                // The mask picks the left bit out of the group: kAnyAlt, 0x0C, leaves 0x04,
                // kLeftAlt.
                persistent_ |= found->group & (kLeftCtrl | kLeftAlt | kLeftShift);
            }
        } else {
            persistent_ &= ~found->group;
            // True when the latest key event, perhaps from an earlier call, pressed Win, so
            // releasing it now would open the Start menu. The Ctrl tap prevents that unless the
            // item just before was the matching ...DOWN name: "[LWINDOWN][LWINUP]" gets no tap and
            // acts as Win pressed alone.
            const bool win_was_down = memory_.last_kind == KeyScriptMemory::Kind::kDown &&
                                      (memory_.last_key == kVkLeftWin || memory_.last_key == kVkRightWin);
            if (win && win_was_down && memory_.held_by_name != found->key) CtrlTap(kKeyTag);
        }
        // Brings the sided keys in line first; the neutral key itself follows as an extra event. A
        // first [SHIFTDOWN] thus queues 160 down and then 16 down.
        SetModifiers(persistent_, simulated_, false, false, kKeyTag);
        KeyEvent(found->down ? KeyScriptMemory::Kind::kDown : KeyScriptMemory::Kind::kUp, found->key, 0, kKeyTag);
        if (found->down) {
            memory_.held_by_name = found->key;
            held_now_ = true;
        }
    }

    const KeySystem& system_;
    KeyScriptMemory& memory_;
    uint8_t persistent_ = 0;
    uint8_t pending_ = 0;
    uint8_t simulated_;
    // Set by ModifierName for the current item, read and cleared by Run after it.
    bool held_now_ = false;
    std::vector<InputEvent> events_;
};

}  // namespace

uint16_t KeyScript_NamedKey(std::string_view name) {
    for (const NamedKey& entry : kNamedKeys) {
        if (Str_EqualNoCase(name, entry.name)) return entry.key;
    }
    return 0;
}

std::vector<InputEvent> KeyScript_Translate(std::string_view text, const KeySystem& system, KeyScriptMemory& memory) {
    if (text.empty()) return {};
    // A new object for each call, so held and pending modifiers don't carry over. A Shift left
    // down by an earlier text is known here just through modifiers_down, and is released before
    // the first key that doesn't want it.
    return Translator(system, memory).Run(text);
}

}  // namespace tesmar
