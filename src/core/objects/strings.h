// STRING objects: a text buffer of a fixed capacity that the object owns or borrows. A growable string replaces its
// buffer when a text does not fit; any other cuts the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/objects/object.h"

namespace tesmar {

/// Bits of STRING::flags.
enum : uint32_t {
    kStringChanged = 0x1,  ///< A script has changed it, so saved games hold it.
    kStringInvisible = 0x2,
    kStringBorrowed = 0x4,  ///< The buffer is someone else's.
    kStringModified = 0x8,  ///< Set with kStringChanged; whoever shows the string may clear it.
    kStringGrowable = 0x10,
    kStringEngine = 0x20,  ///< Never saved.
};

struct STRING {
    ObjectHandle handle;
    STRING* next;
    const char* name;
    char* text;         ///< May be null.
    uint32_t capacity;  ///< The size of the buffer, terminator included.
    uint32_t flags;
    int32_t line_count;
    int32_t cursor;  ///< The position of a running text input, or -1.
};
static_assert(sizeof(STRING) == 32 && offsetof(STRING, text) == 12 && offsetof(STRING, capacity) == 16 &&
              offsetof(STRING, flags) == 20);

/// Creates a string and calls Str_Set. Null after an error; having no text, size or flags at all is one.
STRING* Str_New(const char* text, const char* name, uint32_t size = 0, uint32_t flags = 0,
                void* static_memory = nullptr);

/// An empty growable string with room for 32 characters, which is what a STRING definition without a text makes, and
/// what a script is handed wherever the engine makes a string for it to fill. Null after an error.
STRING* Str_NewEmpty(const char* name);

/// Gives a string a new buffer, and adds `flags`:
/// - a text alone is copied, where "#5" stands for five blanks and a leading "##" for one '#';
/// - a size alone makes an empty buffer for that many characters;
/// - with both, `text` is a buffer of `size` + 1 bytes that the string borrows;
/// - with neither, the buffer stays.
/// The text may lie in the old buffer. False after "Out of memory".
bool Str_Set(STRING* string, const char* text, uint32_t size = 0, uint32_t flags = 0);

/// Gives a string a new buffer with a copy of `text` just as it is. False after "Out of memory".
bool Str_SetLiteral(STRING* string, std::string_view text);

/// Str_Set with a text alone; returns the string, or null for a null text.
STRING* Str_SetText(const char* text, STRING* string);

/// Stores `text` as it is: whole in a growable string, and as far as it fits in any other. The flags stay.
void String_SetText(STRING* string, std::string_view text);

/// Makes room for `capacity` bytes in a buffer of the string's own, keeping the text. False after "Out of memory".
bool Str_Reserve(STRING* string, uint32_t capacity);

/// Notes that a script has changed the text.
void Str_MarkChanged(STRING* string);

/// Frees a string with its buffer and its name, after telling the listeners. Anything that is not a live string is
/// left alone.
void Str_Remove(STRING* string);

/// Removes every string, the predefined ones included, and forgets the listeners: whatever held a string is gone by
/// then.
void Str_FreeAll();

/// Has `listener` called with every string that is about to be removed, so that what holds it lets go.
void Str_AddRemoveListener(void (*listener)(STRING* string));

/// Every string, newest first.
const ObjectList<STRING>& Str_List();

/// The string with the handle's index, or null.
inline STRING* Str_ForHandle(ObjectHandle handle) { return Str_List().ForIndex(handle); }

/// One more than the number of line feeds; 1 for null.
int Str_CountLines(const char* text);

/// Counts the string's lines again, after its text was changed in place.
void Str_UpdateLineCount(STRING* string);

/// For the Quill host: returns a new unnamed growable string, or sets up a named one in static memory and returns null.
STRING* Str_CreateObject(void* static_memory, const char* name);

/// For the Quill host: sets the text from a literal as it stands in the source, with its quotes and escapes.
void Str_InitFromLiteral(const char* literal, STRING* string);

/// Creates the predefined strings and enters them in the engine variable block.
void Str_InitPredefined();

/// Whether a string is one of the predefined ones, which the engine relies on until it closes.
bool Str_IsPredefined(const STRING* string);

/// The predefined string MESSAGE, which takes the result of a function that is given no target.
STRING* Str_Message();

/// A nameless predefined string that event functions receive, such as the name of a client that joins.
STRING* Str_Temporary();

/// Whether a script's text argument is a STRING rather than characters, judged by its first four bytes.
bool Str_IsString(const void* argument);

/// The characters of a script's text argument; null for an empty pointer or a string without a buffer.
char* Str_ArgOrNull(const void* argument);

/// Str_ArgOrNull, with the error "Empty pointer" in place of a silent null.
char* Str_Arg(const void* argument);

}  // namespace tesmar
