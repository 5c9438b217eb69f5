// STRING objects and the predefined strings. A new buffer is always filled before the old one is freed, because a
// script may pass a string its own text.
#include "core/objects/strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/script_errors.h"
#include "core/memory/heap.h"
#include "core/objects/engine_block.h"

namespace tesmar {
namespace {

// Keeps all STRING objects in one list and passes each buffer change through Own, which takes a
// buffer over, or Borrow, which only points at one. Str_New gets a record from Obj_Create and has
// Str_Set fill it; Str_Remove tells the listeners, releases the buffer and then gives the record
// back to the list. Str_InitPredefined builds the engine's own strings from a table and stores
// their pointers, which Str_FreeAll sets to null again.
constexpr char kTextTag[] = "STR";
constexpr uint32_t kEmptyStringRoom = 32;

ObjectList<STRING> strings;
std::vector<void (*)(STRING*)> remove_listeners;
STRING* message = nullptr;
STRING* temporary = nullptr;

struct Predefined {
    const char* name;
    STRING** word;
    uint32_t size;
    uint32_t flags;
    char* buffer = nullptr;  // Of `size` + 1 bytes at least; null for a buffer of the string's own.
};

constexpr Predefined kPredefined[] = {
    {"MESSAGE", &message, 256, kStringEngine},
    {"TEX_NAME", &engine.tex_name, 80, kStringEngine},
    {"DEBUG_STR", &engine.debug_str, 1024, kStringEngine},
    {"WATCH_STR", &engine.watch_str, 2048, kStringEngine},
    {"APP_NAME", &engine.app_name, 32, kStringEngine, engine_texts.app_name},
    {"LEVEL_NAME", &engine.level_name, 32, kStringEngine, engine_texts.level_name},
    {"PLAYER_NAME", &engine.player_name, 32, kStringEngine, engine_texts.player_name},
    {"SESSION_NAME", &engine.session_name, 32, kStringEngine, engine_texts.session_name},
    {"SERVER_NAME", &engine.server_name, 256, kStringEngine, engine_texts.server_name},
    {"SERVER_IP", &engine.server_ip, 32, kStringEngine, engine_texts.server_ip},
    {"WORK_DIR", &engine.work_dir, 256, kStringEngine, engine_texts.work_dir},
    {"SAVE_DIR", &engine.save_dir, 256, 0, engine_texts.save_dir},
    {"EXE_DIR", &engine.exe_dir, 256, 0, engine_texts.exe_dir},
    {"delimit_str", &engine.delimit_str, 2, 0, engine_texts.delimiter},
    {"path_name", &engine.path_name, 256, 0, engine_texts.path_name},
    {"command_str", &engine.command_str, 1024, kStringEngine, engine_texts.command_line},
    {nullptr, &temporary, 256, kStringEngine},
};

// Adds a byte for the terminator, so 5 characters take 6 bytes. For 4294967295 the sum wraps to 0,
// and the maximum keeps the request huge instead of empty.
char* NewBuffer(uint32_t characters) {
    return static_cast<char*>(Mem_AllocZero(std::max(characters, characters + 1), kTextTag));
}

/// A buffer that a script has put into the record itself is not the engine's to free.
void FreeBuffer(const STRING* string) {
    if (!(string->flags & kStringBorrowed) && Mem_IsBlock(string->text)) Mem_Free(string->text);
}

void TextWasSet(STRING* string) {
    string->cursor = -1;
    Str_UpdateLineCount(string);
}

// A null buffer is refused before anything changes, so after a failed allocation the string still
// has its old text. kStringBorrowed may be cleared only after FreeBuffer, which reads it to decide
// whether the old buffer may be freed.
bool Own(STRING* string, char* buffer, uint32_t characters) {
    if (!buffer) return false;
    FreeBuffer(string);
    string->text = buffer;
    string->capacity = characters + 1;
    string->flags &= ~kStringBorrowed;
    TextWasSet(string);
    return true;
}

void Borrow(STRING* string, const char* buffer, uint32_t characters) {
    // A string may be handed the buffer it already has; freeing that first would leave it pointing
    // at released memory.
    if (buffer != string->text) FreeBuffer(string);
    string->text = const_cast<char*>(buffer);
    string->capacity = characters + 1;
    string->flags |= kStringBorrowed;
}

bool SetCopy(STRING* string, const char* text) {
    if (text[0] != '#') return Str_SetLiteral(string, text);
    // Only a digit after '#' asks for blanks: "#12ab" gives twelve and drops the rest, "##a" is
    // stored as "#a", and "#a" stays as it is. The buffer comes zeroed and one byte longer than
    // the blanks, so the text is terminated.
    if (!Char_IsDigit(text[1])) return Str_SetLiteral(string, text[1] == '#' ? text + 1 : text);
    const uint32_t blanks = std::strtoul(text + 1, nullptr, 10);
    char* buffer = NewBuffer(blanks);
    if (buffer) std::memset(buffer, ' ', blanks);
    return Own(string, buffer, blanks);
}

}  // namespace

STRING* Str_New(const char* text, const char* name, uint32_t size, uint32_t flags, void* static_memory) {
    // Flags alone are enough to pass, and they make a string whose text is null until something
    // sets it.
    if (!text && size == 0 && flags == 0) {
        Err_Script("WDL syntax error -", Str_View(name), "STRING");
        return nullptr;
    }
    STRING* string = Obj_Create(name, ObjectKind::kString, strings, static_memory);
    // Obj_Create may return an existing string of that name, which then takes the new text and
    // flags.
    return string && Str_Set(string, text, size, flags) ? string : nullptr;
}

STRING* Str_NewEmpty(const char* name) { return Str_New(nullptr, name, kEmptyStringRoom, kStringGrowable); }

bool Str_Set(STRING* string, const char* text, uint32_t size, uint32_t flags) {
    if (text && size != 0) {
        Borrow(string, text, size);
    } else if (text ? !SetCopy(string, text) : size != 0 && !Own(string, NewBuffer(size), size)) {
        return false;
    }
    // Flags are added to those already there, so a growable string stays growable when it gets
    // another text.
    string->flags |= flags;
    // Borrow leaves the cursor and the line count alone, so they are brought up to date here.
    TextWasSet(string);
    return true;
}

bool Str_SetLiteral(STRING* string, std::string_view text) {
    return Own(string, Mem_CopyText(text, kTextTag), text.size());
}

STRING* Str_SetText(const char* text, STRING* string) {
    if (!text) return nullptr;
    Str_Set(string, text);
    return string;
}

void String_SetText(STRING* string, std::string_view text) {
    if (!string) return;
    // A string without a buffer gets one even if it is not growable, since there is nothing to cut
    // the text to. '#' has no special meaning on either path. Writing in place leaves the cursor
    // where it was, while a new buffer resets it to -1.
    if (string->flags & kStringGrowable || !string->text) {
        Str_SetLiteral(string, text);
    } else {
        Str_Copy(string->text, text, string->capacity);
        Str_UpdateLineCount(string);
    }
}

bool Str_Reserve(STRING* string, uint32_t capacity) {
    // The capacity includes the terminator, whereas Own expects characters: a request for 100
    // passes 99 and is recorded as 100 again. Returning early for 0 keeps that subtraction from
    // wrapping.
    if (capacity == 0 || (string->text && capacity <= string->capacity)) return true;
    auto* buffer = static_cast<char*>(Mem_AllocZero(capacity, "CAT"));
    if (buffer) Str_Copy(buffer, Str_View(string->text), capacity);
    return Own(string, buffer, capacity - 1);
}

void Str_MarkChanged(STRING* string) {
    string->flags |= kStringChanged | kStringModified;
    Str_UpdateLineCount(string);
}

void Str_Remove(STRING* string) {
    if (!strings.Contains(string)) return;
    // Listeners run while the record and its text are still intact. None may register another
    // listener from here, because growing the vector would invalidate this loop.
    for (const auto listener : remove_listeners) listener(string);
    FreeBuffer(string);
    // A record in static memory outlives its removal, so it must not keep a pointer to the freed
    // buffer.
    string->text = nullptr;
    string->capacity = 0;
    strings.Remove(string);
}

void Str_FreeAll() {
    // With the listeners gone first, the removals below call nobody.
    remove_listeners.clear();
    for (STRING* string : strings) Str_Remove(string);
    strings.FreeAll();
    for (const Predefined& row : kPredefined) *row.word = nullptr;
}

void Str_AddRemoveListener(void (*listener)(STRING* string)) {
    // A listener registered twice is still called once for each removal.
    if (std::ranges::count(remove_listeners, listener) == 0) remove_listeners.push_back(listener);
}

const ObjectList<STRING>& Str_List() { return strings; }

int Str_CountLines(const char* text) { return 1 + std::ranges::count(Str_View(text), '\n'); }

void Str_UpdateLineCount(STRING* string) { string->line_count = Str_CountLines(string->text); }

STRING* Str_CreateObject(void* static_memory, const char* name) {
    STRING* string = Str_New(nullptr, static_memory ? name : kBlankName, 0, kStringGrowable, static_memory);
    return static_memory ? nullptr : string;
}

void Str_InitFromLiteral(const char* literal, STRING* string) {
    // The '#' rule of Str_Set applies after the quotes are gone, so a literal "#20" yields twenty
    // blanks. The temporary text may be passed because a text without a size is copied, not
    // borrowed.
    if (literal) Str_Set(string, Str_Unescape(Str_StripQuotes(literal)).c_str());
}

void Str_InitPredefined() {
    // A row with a buffer makes a string that borrows it, such as APP_NAME with a capacity of 33;
    // a row without one, such as MESSAGE, gets 257 zeroed bytes of its own.
    for (const Predefined& row : kPredefined) *row.word = Str_New(row.buffer, row.name, row.size, row.flags);
}

bool Str_IsPredefined(const STRING* string) {
    return std::ranges::any_of(kPredefined, [string](const Predefined& row) { return *row.word == string; });
}

STRING* Str_Message() { return message; }

STRING* Str_Temporary() { return temporary; }

bool Str_IsString(const void* argument) {
    if (!Ptr_IsValid(argument)) return false;
    const ObjectHandle word = Obj_Handle(argument);
    // Masking out the static bit and the index leaves the kind to compare. A record that has no
    // handle yet counts as a string too.
    return word == kNoHandle || (word & ~(kHandleStatic | kHandleIndexMask)) == Handle_Make(ObjectKind::kString, 0);
}

char* Str_ArgOrNull(const void* argument) {
    if (!Ptr_IsValid(argument)) return nullptr;
    if (Str_IsString(argument)) return static_cast<const STRING*>(argument)->text;
    return const_cast<char*>(static_cast<const char*>(argument));
}

char* Str_Arg(const void* argument) {
    char* text = Str_ArgOrNull(argument);
    // The error names only the kind, with index 0, as there is no object to point to. Null is
    // still what the caller gets.
    if (!text) Err_Raise(kErrEmptyPointer, Err_Location(Handle_Make(ObjectKind::kString, 0)));
    return text;
}

}  // namespace tesmar
