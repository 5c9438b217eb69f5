// The line editor: see inkey.h.
#include "script/tasks/inkey.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/text.h"
#include "core/keys.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "script/events/input_state.h"
#include "script/hooks.h"
#include "script/tasks/scheduler.h"
#include "script/tasks/task_record.h"
#include "script/tasks/wait.h"

namespace tesmar {
namespace {

// Lets the player type into a string while the calling task waits. `Inkey_Start` remembers the
// string and its text, turns the keyboard to text and suspends the task; each `Inkey_Edit` then
// applies the pending keys to a copy of the line and writes it back. When an edit no longer goes
// on, `Inkey_Abandon` closes the input and turns the keyboard back. `input` is set exactly while
// such an input is open, and `inkey_active` lets the script end it.
constexpr uint32_t kInputStringSize = 32;
constexpr var kSingleKey = 2 * kVarOne;  // the `inkey_active` of `inchar`
constexpr int32_t kNoCursor = -1;
/// A growable string takes typing as if its buffer were this large, and grows as the text does: the largest buffer
/// whose text a cancelled input can still be sure to restore.
constexpr uint32_t kGrowableInputCapacity = 10003;

// Names without a number follow the one before: kUp is 72, kPageUp 73, kDown 80, kPageDown 81 and
// kF12 88.
enum ScanCode {
    kF1 = 59,
    kF10 = 68,
    kHome = 71,
    kUp,
    kPageUp,
    kLeft = 75,
    kRight = 77,
    kEnd = 79,
    kDown,
    kPageDown,
    kDelete = 83,
    kF11 = 87,
    kF12
};

// Accepting trims trailing blanks, cancelling brings the original text back, and an interruption
// keeps the text as typed. All three end the input.
enum class Outcome { kGoesOn, kAccepted, kCancelled, kInterrupted };

struct InputInProgress {
    ObjectHandle string;  // not a pointer: the script may remove it
    std::string original_text;
};

std::optional<InputInProgress> input;
STRING* input_string = nullptr;

void SwitchKeyboard(bool to_text) {
    Key_SwitchRing(to_text);
    Input_State().pressed.keys = {};
    if (Script_Hooks().text_input) Script_Hooks().text_input(to_text);
}

// "ab  " gives 2. For an empty or blank text the search gives `npos`, and adding 1 wraps it to 0.
size_t LengthWithoutBlanks(const std::string& text) { return text.find_last_not_of(' ') + 1; }

/// A copy of a string's text under the editor's hands.
struct Line {
    std::string text;
    // Never beyond the text's end or `limit`; inserting or erasing past the end would throw.
    size_t cursor;
    size_t limit;

    Outcome Special(int scan_code) {
        if (scan_code == kHome) cursor = 0;
        if (scan_code == kEnd) cursor = std::min(text.size(), limit);
        if (scan_code == kLeft && cursor > 0) --cursor;
        if (scan_code == kRight && cursor < std::min(text.size(), limit)) ++cursor;
        // The blank keeps the length: "abcd" with the cursor at 1 becomes "acd ".
        if (scan_code == kDelete && cursor < text.size()) text.erase(cursor, 1).push_back(' ');
        const bool leaves = (scan_code >= kF1 && scan_code <= kF10) || scan_code == kF11 || scan_code == kF12 ||
                            scan_code == kUp || scan_code == kPageUp || scan_code == kDown || scan_code == kPageDown;
        return leaves ? Outcome::kCancelled : Outcome::kGoesOn;
    }

    Outcome Character(int character) {
        if (character == '\r' || character == '\t') return Outcome::kAccepted;
        if (character == kKeyEscape) return Outcome::kCancelled;
        if (character != '\b') {
            text.insert(cursor, 1, static_cast<char>(character));
            // A full line loses its last character: with a limit of 4, typing x at 1 in "abcd"
            // gives "axbc".
            text.resize(std::min(text.size(), limit));
            cursor = std::min(cursor + 1, limit);
        } else if (cursor > 0) {
            text.erase(--cursor, 1);
        }
        return Outcome::kGoesOn;
    }
};

Outcome ApplyKeys(Line& line) {
    while (Key_Pending()) {
        const int character = Key_Get();
        // A special key arrives as two entries, 0 and then its scan code, so Home is 0 followed by
        // 71.
        const int code = character ? character : Key_Get();
        ev::result = Var_FromInt(code);
        const Outcome outcome = character ? line.Character(code) : line.Special(code);
        if (outcome != Outcome::kGoesOn) return outcome;
        // Tested after the outcome, so Enter or Escape still accepts or cancels in single-key
        // mode.
        if (ev::inkey_active >= kSingleKey) return Outcome::kInterrupted;
    }
    // A cleared `inkey_active` means that the input was ended from outside, which gives a result
    // of 1.
    if (ev::inkey_active) return Outcome::kGoesOn;
    ev::result = kVarOne;
    return Outcome::kInterrupted;
}

bool IsGrowable(const STRING& string) { return string.flags & kStringGrowable; }

/// The length that typing may reach: a fixed string keeps one byte of its buffer free besides the terminator.
size_t InputLimit(const STRING& string) {
    // A fixed buffer of 32 takes 30 characters, a small growable one 10001. The subtraction is
    // unsigned, so a fixed capacity below 2 would wrap; `Inkey_Edit` keeps such strings out.
    return (IsGrowable(string) ? std::max(string.capacity, kGrowableInputCapacity) : string.capacity) - 2;
}

Outcome Edit(STRING& string) {
    Line line{string.text, 0, InputLimit(string)};
    // A negative cursor means that none is placed yet, and editing begins after the last non-blank
    // character.
    const size_t cursor = string.cursor < 0 ? LengthWithoutBlanks(line.text) : string.cursor;
    line.cursor = std::min({cursor, line.text.size(), line.limit});

    const Outcome outcome = ApplyKeys(line);
    if (outcome == Outcome::kAccepted) line.text.resize(LengthWithoutBlanks(line.text));
    if (outcome == Outcome::kCancelled && input) line.text = input->original_text;
    // Room has to be made before the copy, which is bounded by the capacity.
    if (IsGrowable(string)) Str_Reserve(&string, line.text.size() + 1);
    Str_Copy(string.text, line.text, string.capacity);
    if (outcome == Outcome::kAccepted || outcome == Outcome::kCancelled) {
        ev::str_len = Var_FromInt(static_cast<int32_t>(Str_View(string.text).size()));
    }
    string.flags |= kStringChanged;
    string.cursor = outcome == Outcome::kGoesOn ? static_cast<int32_t>(line.cursor) : kNoCursor;
    Str_UpdateLineCount(&string);
    return outcome;
}

}  // namespace

void Inkey_Prepare(STRING* string) {
    input = {Obj_Handle(string), std::string(Str_View(string ? string->text : nullptr))};
    SwitchKeyboard(true);
}

void Inkey_Start(STRING* string) {
    // A run that a loaded game has superseded ends here, with no input to wait for.
    if (!Sched_KeepsWaits()) return Wdl_EndRun();
    // Has to be set before the first edit, which would take 0 as the end of the input.
    ev::inkey_active = kVarOne;
    Inkey_Prepare(string);
    Sched_Suspend(static_cast<var>(string->handle), kTaskInkey);
}

// True once the input is over, which includes a string that is gone or too small to edit.
bool Inkey_Edit(STRING* string) {
    const bool usable = string && string->text && (string->capacity >= 2 || IsGrowable(*string));
    if (usable && Edit(*string) == Outcome::kGoesOn) return false;
    Inkey_Abandon();
    return true;
}

void Inkey_Abandon() {
    ev::inkey_active = 0;
    if (!input) return;
    // The string is looked up by its handle in `input`, so this must come before the reset.
    if (STRING* string = Inkey_OpenString()) string->cursor = kNoCursor;
    input.reset();
    SwitchKeyboard(false);
}

STRING* Inkey_OpenString() { return input ? Str_List().FindHandle(input->string) : nullptr; }

STRING* InputString() {
    if (!input_string) input_string = Str_New(nullptr, kBlankName, kInputStringSize, kStringEngine);
    return input_string;
}

void Inkey_Reset() {
    input.reset();
    input_string = nullptr;
}

}  // namespace tesmar
