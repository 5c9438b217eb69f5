// Script functions on strings. What is only read may be a STRING or plain characters; what is changed must be a STRING,
// and grows or cuts the text according to its kind.
#include "generated/api/strings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "api/arguments.h"
#include "api/string_target.h"
#include "base/text.h"
#include "core/objects/engine_vars.h"
#include "world/entity/entity.h"
#include "world/model/model_record.h"

namespace tesmar::api {
namespace {

constexpr size_t kLongestFormattedNumber = 255;

bool ValidString(const STRING* string) { return ValidObject(string, ObjectKind::kString); }

// Functions here that alter a STRING finish with this call, so that the change is marked; one that
// skips it leaves the string looking untouched.
STRING* Changed(STRING* string) {
    Str_MarkChanged(string);
    return string;
}

/// Takes its own copy of the text, which may be the target's.
STRING* Append(STRING* target, const std::string& text) {
    // A growable string, or one without a buffer yet, gets room for both texts and the closing
    // zero: "abc" and "de" need 3 + 2 + 1 = 6. Another string keeps its buffer, and its capacity
    // is the limit for the append.
    if (target->flags & kStringGrowable || !target->text) {
        if (!Str_Reserve(target, Str_View(target->text).size() + text.size() + 1)) return nullptr;
    }
    Str_Append(target->text, text, target->capacity);
    return Changed(target);
}

enum class End { kFront, kBack };

STRING* Shorten(STRING* target, var count, End end) {
    if (!ValidString(target) || !ValidNonNegative(count)) return nullptr;
    std::string_view kept = Str_View(target->text);
    // A count beyond the length removes the whole text instead of wrapping around.
    const size_t removed = std::min<size_t>(Var_ToInt(count), kept.size());
    end == End::kFront ? kept.remove_prefix(removed) : kept.remove_suffix(removed);
    // When cut at the front, the kept part lies in the same buffer: "hello" less 2 copies "llo"
    // from position 2 to 0. Str_Copy must therefore cope with overlapping ranges. The size passed
    // bounds this copy; the string's capacity stays as it is.
    if (target->text) Str_Copy(target->text, kept, kept.size() + 1);
    return Changed(target);
}

// Converts in place, which is possible because the length stays the same. Plain characters are
// accepted too and are overwritten, but only a STRING can be marked as changed. The answer is the
// pointer that came in.
void* ChangeCase(const void* target, char (*convert)(char)) {
    char* text = Str_Arg(target);
    if (!text) return nullptr;
    std::transform(text, text + std::strlen(text), text, convert);
    void* changed = const_cast<void*>(target);
    if (Str_IsString(target)) Changed(static_cast<STRING*>(changed));
    return changed;
}

var Compare(const void* a, const void* b, bool (*equal)(std::string_view, std::string_view)) {
    const char* first = Str_Arg(a);
    // The second argument is looked at only if the first is good, so a call does not report both.
    // A failed argument counts as not equal.
    const char* second = first ? Str_Arg(b) : nullptr;
    return Var_FromBool(second && equal(first, second));
}

/// The argument's characters if they begin with a number, else null. Tells the script which through `result`.
const char* NumberIn(const void* source, bool integer_only) {
    const char* text = Str_Arg(source);
    const bool is_number = text && Str_IsNumber(text, integer_only);
    // A text that is no number converts to 0, just as "0" does; this value, 0 or 1, lets the
    // script tell them apart.
    ev::result = Var_FromBool(is_number);
    return is_number ? text : nullptr;
}

std::string_view FileOf(const ENTITY* entity) { return entity->model ? Str_Field(entity->model->file_name) : ""; }

/// Every other kind has no way back from its handle, which the highest warning level points out.
bool IsResolvable(ObjectKind kind) {
    using enum ObjectKind;
    // Sounds are not listed; ptr_first admits them by a test of its own.
    constexpr ObjectKind kKinds[] = {kString, kEntity,   kLocalEntity, kLayerEntity, kFunction, kFont,
                                     kBmap,   kMaterial, kText,        kPanel,       kView};
    if (std::ranges::count(kKinds, kind) > 0) return true;
    if (EngVar_WarnLevel(4)) Err_RaiseInScript(kErrInvalidHandle);
    return false;
}

}  // namespace

STRING* AnswerWithText(STRING* target, std::string_view text) {
    if (!target) target = Str_Message();
    if (!ValidString(target)) return nullptr;
    String_SetText(target, text);
    return Changed(target);
}

// The source is checked before the object is made, so a bad one leaves no empty STRING behind.
STRING* str_create(const void* source) {
    const char* text = Str_Arg(source);
    STRING* string = text ? Str_CreateObject(nullptr, nullptr) : nullptr;
    return string ? Str_SetText(text, string) : nullptr;
}

var str_remove(STRING* string) {
    // Being a STRING is not enough: those from _str have the right kind but live in a static ring,
    // outside the list, and must not be removed.
    if (!ValidString(string) || !ValidArguments(Str_List().Contains(string) && !Str_IsPredefined(string))) return 0;
    Str_Remove(string);
    return kDone;
}

// Wraps characters in a STRING without copying them, so they must outlive it. The ring has 16
// places: the 17th call overwrites the string given by the first, so the result suits passing on
// at once, not keeping.
STRING* _str(char* characters) {
    static std::array<STRING, 16> ring;
    static size_t next = 0;
    char* text = Str_ArgOrNull(characters);
    STRING& string = ring[next++ % ring.size()];
    string = {.handle = Handle_Make(ObjectKind::kString, 0),
              .text = text,
              .capacity = Str_View(text).size() + 1,
              .flags = kStringBorrowed,
              .line_count = Str_CountLines(text),
              .cursor = -1};
    return &string;
}

char* _chr(const void* source) { return Str_ArgOrNull(source); }

STRING* str_cpy(STRING* target, const void* source) {
    const char* text = ValidString(target) ? Str_Arg(source) : nullptr;
    if (!text) return nullptr;
    // A string that cannot grow takes the path that fits the text to its kind; a growable one can
    // fail here and then gives null, unmarked.
    if (!(target->flags & kStringGrowable)) return AnswerWithText(target, text);
    return Str_Set(target, text) ? Changed(target) : nullptr;
}

STRING* str_cat(STRING* target, const void* source) {
    const char* text = ValidString(target) ? Str_Arg(source) : nullptr;
    return text ? Append(target, text) : nullptr;
}

STRING* str_cat_num(STRING* target, const void* format, var x) {
    const char* pattern = ValidString(target) ? Str_Arg(format) : nullptr;
    if (!pattern) return nullptr;
    // The formatted number is cut to 255 characters before it is appended, however wide the
    // pattern makes it.
    return Append(target, Str_FormatNumber(pattern, Var_ToDouble(x)).substr(0, kLongestFormattedNumber));
}

STRING* str_clip(STRING* target, var count) { return Shorten(target, count, End::kFront); }
STRING* str_trunc(STRING* target, var count) { return Shorten(target, count, End::kBack); }

void* str_lwr(const void* target) { return ChangeCase(target, Char_ToLower); }
void* str_upr(const void* target) { return ChangeCase(target, Char_ToUpper); }

var str_len(const void* source) { return Var_FromInt(Str_View(Str_ArgOrNull(source)).size()); }

// The stored cursor starts at -1 for none, so adding one gives the script 0 for none and 1 for the
// first place.
var str_cursor(STRING* string) { return ValidString(string) ? Var_FromInt(string->cursor + 1) : 0; }

var str_cmp(const void* a, const void* b) {
    return Compare(a, b, [](std::string_view x, std::string_view y) { return x == y; });
}

var str_cmpi(const void* a, const void* b) { return Compare(a, b, Str_EqualNoCase); }

// The second text is first cut to the length of the first, so either may be the beginning of the
// other: "wall_red" with "wall" gives 1, and so does "wa" with "wall". An empty text matches
// everything.
var str_cmpni(const void* a, const void* b) {
    return Compare(a, b,
                   [](std::string_view x, std::string_view y) { return Str_StartsWith(x, y.substr(0, x.size())); });
}

var str_stri(const void* source, const void* part) {
    const char* text = Str_Arg(source);
    const char* wanted = Str_ArgOrNull(part);
    const size_t position = text && wanted ? Str_FindNoCase(text, wanted) : std::string_view::npos;
    // Positions count from 1 so that 0 can mean not found: "light" in "skylight" is found at 3 and
    // gives 4.
    return position == std::string_view::npos ? 0 : Var_FromInt(position + 1);
}

var str_to_num(const void* source) { return Var_FromFloat(str_to_float(source)); }

int str_to_int(const void* source) {
    const char* number = NumberIn(source, true);
    // Base 10 is fixed, so "010" is ten and not an octal eight.
    return number ? std::strtol(number, nullptr, 10) : 0;
}

double str_to_float(const void* source) {
    const char* number = NumberIn(source, false);
    if (!number) return 0;
    // "0x10" is a zero followed by letters, not a hexadecimal number.
    const std::string decimal(number, std::strcspn(number, "xX"));
    return std::strtod(decimal.c_str(), nullptr);
}

// The cast keeps characters above 127 positive, as 128 to 255.
var str_to_asc(const void* source) { return Var_FromInt(static_cast<uint8_t>(*Str_View(Str_Arg(source)).data())); }

STRING* str_for_num(STRING* target, var x) { return AnswerWithText(target, Var_ToText(x)); }
STRING* str_for_int(STRING* target, int x) { return AnswerWithText(target, std::to_string(x)); }
STRING* str_for_float(STRING* target, double x) { return AnswerWithText(target, Str_Format("%.6f", x)); }

STRING* str_for_entname(STRING* target, ENTITY* entity) {
    if (!ValidEntity(entity)) return nullptr;
    // The entity's own name comes first, then its model's file name, and "unknown" if both are
    // empty.
    const std::string_view name = Str_View(entity->name).empty() ? FileOf(entity) : entity->name;
    return AnswerWithText(target, name.empty() ? "unknown" : name);
}

STRING* str_for_entfile(STRING* target, ENTITY* entity) {
    return ValidEntity(entity) && !FileOf(entity).empty() ? AnswerWithText(target, FileOf(entity)) : nullptr;
}

STRING* str_for_asc(STRING* target, var code) {
    if (!ValidString(target) || Var_ToInt(code) > UINT8_MAX) return nullptr;
    const auto character = static_cast<char>(Var_ToInt(code));
    // An empty text may have no buffer to write to, so the character is appended. Otherwise the
    // first one alone is replaced: code 88 turns "abc" into "Xbc".
    if (Str_View(target->text).empty()) return Append(target, {character});
    target->text[0] = character;
    return Changed(target);
}

var handle(void* object) {
    const ObjectHandle word = Ptr_IsValid(object) ? Obj_Handle(object) : 0;
    if (Handle_Kind(word) == ObjectKind::kAny) Err_RaiseInScript(kErrInvalidHandle);
    return static_cast<var>(word);
}

void* ptr_for_handle(var object_handle) {
    const auto word = static_cast<ObjectHandle>(object_handle);
    // An empty handle gives null without the warning that a kind which cannot be resolved may
    // raise.
    return word != kNoHandle && IsResolvable(Handle_Kind(word)) ? Obj_ForHandle(word) : nullptr;
}

void* ptr_first(void* object) {
    if (!ValidPointers(object)) return nullptr;
    const ObjectKind kind = Obj_Kind(object);
    // The test for sounds comes first, so that they do not reach IsResolvable and its error.
    return kind == ObjectKind::kSound || IsResolvable(kind) ? Obj_First(kind) : nullptr;
}

}  // namespace tesmar::api
