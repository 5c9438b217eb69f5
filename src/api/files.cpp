// Script functions on files: streams that are read and written piece by piece, files handled as a whole, and texts
// filled from a file or a folder.
#include "generated/api/files.h"
#include "generated/api/texts.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "api/arguments.h"
#include "api/open_files.h"
#include "base/text.h"
#include "core/files/files.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "ui/text/text.h"

namespace tesmar::api {
namespace {

constexpr size_t kLongestField = 4000;
constexpr int kLongestSearch = 1000000;

// The values of `compatibility` from which files are binary, and from which they no longer go to the save folder.
constexpr var kBinaryFilesSince = Var_FromInt(2);
constexpr var kPlainPathsSince = Var_FromInt(9);

enum class OpenMode { kRead, kWrite, kAppend, kGame };

std::string PathFor(const char* name, OpenMode mode) {
    const bool in_save_folder = ev::compatibility < kPlainPathsSince && mode != OpenMode::kGame;
    return File_SavePath(name, kNoFileNumber, in_save_folder ? SavePathMode::kCreateFolder : SavePathMode::kAsGiven)
        .value_or("");
}

Stream OpenPath(const std::string& path, OpenMode mode) {
    std::string letters = mode == OpenMode::kWrite ? "w" : mode == OpenMode::kAppend ? "a+" : "r";
    if (ev::compatibility >= kBinaryFilesSince) letters += 'b';
    return path.empty() ? nullptr : Stream_Open(path, letters.c_str());
}

Stream File_OpenByMode(const void* name, OpenMode mode) {
    const char* text = Str_Arg(name);
    if (!text || !*text) return nullptr;
    const std::string path = PathFor(text, mode);
    Stream stream = OpenPath(path, mode);
    if (!stream && EngVar_WarnLevel(3)) Err_Raise(kErrFileNotFound, path.empty() ? text : path);
    return stream;
}

std::optional<std::string> PathInSaveFolder(const void* name) {
    const char* text = Str_Arg(name);
    return text ? File_SavePath(text, kNoFileNumber, SavePathMode::kSaveFolder) : std::nullopt;
}

var Write(var file, std::string_view text) {
    std::FILE* stream = OpenFiles_Get(file, FileUse::kWrite);
    return stream ? Var_FromInt(std::fwrite(text.data(), 1, text.size(), stream)) : 0;
}

struct Field {
    std::string text;
    int length = 0;  ///< In the file, where it may be longer than `text`; EOF if the file had ended.
};

/// Reads past leading control characters and then up to the delimiter, of which at most `limit` characters are kept.
/// Without a delimiter of the caller's, the default one counts and so does any control character.
Field File_ReadTo(std::FILE* stream, size_t limit, const char* delimiter) {
    const int stop = static_cast<uint8_t>(*Str_View(delimiter ? delimiter : Str_ArgOrNull(engine.delimit_str)).data());
    const auto ends_field = [stop](int c) { return c == EOF || c == '\0' || c == stop; };

    int c = std::fgetc(stream);
    while (!ends_field(c) && c < ' ') c = std::fgetc(stream);
    if (c == EOF) return {.length = EOF};

    Field field;
    for (; !ends_field(c) && (delimiter || c >= ' '); c = std::fgetc(stream), ++field.length) {
        if (field.text.size() < limit) field.text += static_cast<char>(c);
    }
    return field;
}

size_t FieldLimit(const STRING* target, size_t requested) {
    if (!(target->flags & kStringGrowable) && target->text) return std::max(target->capacity, 1u) - 1;
    return requested == 0 ? kLongestField : std::min(requested, kLongestField);
}

/// For each prefix of `part`, the length of the longest shorter prefix that ends it too: where a search goes on from
/// after a mismatch, without reading anything twice.
std::vector<size_t> Fallbacks(std::string_view part) {
    std::vector<size_t> fallback(part.size() + 1);
    for (size_t i = 1, matched = 0; i < part.size(); ++i) {
        while (matched > 0 && part[i] != part[matched]) matched = fallback[matched];
        if (part[i] == part[matched]) ++matched;
        fallback[i + 1] = matched;
    }
    return fallback;
}

constexpr size_t kLongestItem = 4095;

/// Stores an item in a slot: in the slot's own unnamed STRING, else in a new one.
void StoreItem(STRING*& slot, const std::string& item) {
    const bool own = slot && Str_List().Contains(slot) && (!slot->name || slot->name == kBlankName || !*slot->name);
    if (own) {
        Str_SetLiteral(slot, item);
    } else {
        slot = Str_New(item.c_str(), kBlankName);
    }
}

/// The slots that a text fills in order, up to the strings in use.
std::span<STRING*> SlotsInUse(TEXT& text) {
    const auto slots = Txt_Slots(text);
    return slots.first(std::clamp<size_t>(Var_ToInt(text.strings), 0, slots.size()));
}

std::optional<Bytes> ReadForCopy(const char* name) {
    for (OpenMode mode : {OpenMode::kRead, OpenMode::kGame}) {
        const Stream stream = OpenPath(PathFor(name, mode), mode);
        if (stream) return Stream_ReadAll(stream.get());
    }
    const FileData file = File_Load(name, kLoadPakOnly);
    return file ? std::optional(Bytes(file.Span().begin(), file.Span().end())) : std::nullopt;
}

bool WriteWhole(const void* name, ByteSpan data) {
    Stream stream = File_OpenByMode(name, OpenMode::kWrite);
    return stream && std::fwrite(data.data(), 1, data.size(), stream.get()) == data.size() &&
           std::fclose(stream.release()) == 0;
}

/// Reads a file into a buffer that holds it; the two bytes that follow it are stored only as far as they fit.
void* LoadInto(const FileLocation& location, void* buffer, size_t capacity) {
    if (!File_Read(location, buffer)) return nullptr;
    std::string_view("\0\xFF", 2).copy(static_cast<char*>(buffer) + location.size, capacity - location.size);
    return buffer;
}

void* ArgumentIf(bool succeeded, const void* argument) { return succeeded ? const_cast<void*>(argument) : nullptr; }

}  // namespace

var file_open_read(const void* name) { return OpenFiles_Add(File_OpenByMode(name, OpenMode::kRead)); }
var file_open_game(const void* name) { return OpenFiles_Add(File_OpenByMode(name, OpenMode::kGame)); }
var file_open_write(const void* name) { return OpenFiles_Add(File_OpenByMode(name, OpenMode::kWrite)); }
var file_open_append(const void* name) { return OpenFiles_Add(File_OpenByMode(name, OpenMode::kAppend)); }

var file_close(var file) {
    OpenFiles_Close(file);
    return 0;
}

var file_length(var file) {
    std::FILE* stream = OpenFiles_Get(file, FileUse::kRead);
    return stream ? Var_FromInt(Stream_Length(stream)) : 0;
}

var file_seek(var file, var offset, var mode) {
    constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    constexpr var kTell = Var_FromInt(4);
    std::FILE* stream = OpenFiles_Get(file, FileUse::kRead);
    if (!stream) return 0;
    if (mode >= kTell) return Var_FromInt(std::ftell(stream));
    const auto origin = static_cast<size_t>(Var_ToInt(mode));
    return origin < std::size(kOrigins) && std::fseek(stream, Var_ToInt(offset), kOrigins[origin]) == 0 ? 0 : -kVarOne;
}

var file_find(var file, const void* part) {
    std::FILE* stream = OpenFiles_Get(file, FileUse::kRead);
    const std::string_view wanted = Str_View(stream ? Str_Arg(part) : nullptr);
    if (wanted.empty()) return 0;

    const std::vector<size_t> fallback = Fallbacks(wanted);
    size_t matched = 0;
    for (int count = 1; count <= kLongestSearch; ++count) {
        const int c = std::fgetc(stream);
        if (c == EOF) return EOF;  // Unscaled: scripts test it for being below 0.
        while (matched > 0 && wanted[matched] != static_cast<char>(c)) matched = fallback[matched];
        if (wanted[matched] == static_cast<char>(c) && ++matched == wanted.size()) return Var_FromInt(count);
    }
    return 0;
}

var file_var_write(var file, var x) { return Write(file, Var_ToText(x) + ' '); }

var file_var_read(var file) {
    // Half of the last decimal that file_var_write keeps, so that truncating does not lose what was written.
    constexpr double kHalfDecimal = 0.0005;
    std::FILE* stream = OpenFiles_Get(file, FileUse::kRead);
    if (!stream) return 0;
    double number = 0;
    if (std::fscanf(stream, "%lf ", &number) != 1) number = 0;
    return Var_FromFloat(number + (number < 0 ? -kHalfDecimal : kHalfDecimal));
}

var file_asc_write(var file, var code) { return Write(file, std::string{static_cast<char>(Var_ToInt(code))}); }

var file_asc_read(var file) {
    std::FILE* stream = OpenFiles_Get(file, FileUse::kRead);
    return stream ? Var_FromInt(std::fgetc(stream)) : 0;
}

var file_str_write(var file, const void* source) { return file_str_writeto(file, source, 0); }

var file_str_writeto(var file, const void* source, var limit) {
    const char* text = Str_Arg(source);
    if (!text) return 0;
    return Write(file, Str_View(text).substr(0, limit > 0 ? Var_ToInt(limit) : std::string_view::npos));
}

var file_str_read(var file, STRING* target) { return file_str_readto(file, target, nullptr, 0); }

var file_str_readto(var file, STRING* target, const void* delimiter, var limit) {
    std::FILE* stream = OpenFiles_Get(file, FileUse::kRead);
    if (!stream || !ValidOrNull(target) || !ValidNonNegative(limit)) return 0;
    const bool is_string = Str_IsString(target);
    const size_t requested = Var_ToInt(limit);
    const Field field =
        File_ReadTo(stream, is_string ? FieldLimit(target, requested) : requested, Str_ArgOrNull(delimiter));
    if (is_string) {
        String_SetText(target, field.text);
        Str_MarkChanged(target);
    } else if (target) {
        Str_Copy(reinterpret_cast<char*>(target), field.text, requested + 1);
    }
    return Var_FromInt(field.length);
}

var file_chr_read(var file, STRING* target) {
    std::FILE* stream = OpenFiles_Get(file, FileUse::kRead);
    if (!stream || !ValidObject(target, ObjectKind::kString) || !target->text || target->capacity < 2) return 0;
    const size_t count = std::fread(target->text, 1, target->capacity - 2, stream);
    target->text[count] = '\0';
    Str_MarkChanged(target);
    return Var_FromInt(count);
}

void* file_load(const void* name, void* buffer, int* size) {
    if (!name && buffer) {
        Mem_Free(buffer);
        return nullptr;
    }
    const char* text = ValidOrNull(buffer, size) ? Str_Arg(name) : nullptr;
    const auto location = text ? File_Locate(Res_ExpandPath(text), kLoadPakOnly) : std::nullopt;
    if (!location) return nullptr;

    const size_t capacity = buffer && size ? std::max(*size, 0) : SIZE_MAX;
    if (size) *size = static_cast<int>(location->size);
    if (location->buffer) return location->buffer;
    // A size query, or a buffer too small, learns the size it needs.
    if (buffer && (capacity == 0 || location->size > capacity)) return nullptr;
    void* const data = buffer ? LoadInto(*location, buffer, capacity) : File_Load(*location).Release();
    // A file that could not be read whole has no size.
    if (!data && size) *size = 0;
    return data;
}

void* file_save(const void* name, void* data, int size) {
    return ArgumentIf(ValidPointers(data) && ValidNonNegative(size) && WriteWhole(name, AsBytes(data, size)), data);
}

void* file_cpy(const void* target_name, const void* source_name) {
    const char* source = Str_Arg(source_name);
    const auto content = source ? ReadForCopy(source) : std::nullopt;
    if (source && !content && EngVar_WarnLevel(3)) Err_Raise(kErrFileNotFound, source);
    return ArgumentIf(content && WriteWhole(target_name, *content), target_name);
}

void* file_rename(const void* old_name, const void* new_name) {
    const auto from = PathInSaveFolder(old_name);
    const auto to = from ? PathInSaveFolder(new_name) : std::nullopt;
    return ArgumentIf(to && std::rename(from->c_str(), to->c_str()) == 0, new_name);
}

void* file_delete(const void* name) {
    const auto path = PathInSaveFolder(name);
    return ArgumentIf(path && std::remove(path->c_str()) == 0, name);
}

var txt_load(TEXT* text, const void* file) {
    if (!ValidObject(text, ObjectKind::kText)) return 0;
    const Stream stream = File_OpenByMode(file, OpenMode::kRead);
    if (!stream) {
        Err_Raise(kErrInvalidHandle, "txt_load");
        return 0;
    }
    int stored = 0;
    for (STRING*& slot : SlotsInUse(*text)) {
        Field field;
        do {
            field = File_ReadTo(stream.get(), kLongestItem, nullptr);
        } while (field.length == 0);
        if (field.length == EOF) break;
        StoreItem(slot, field.text);
        ++stored;
    }
    return Var_FromInt(stored);
}

var txt_for_dir(TEXT* text, const void* pattern) {
    const char* wanted = Str_Arg(pattern);
    if (!wanted || (text && !ValidObject(text, ObjectKind::kText))) return 0;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(wanted, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    const auto slots = text ? SlotsInUse(*text) : std::span<STRING*>();
    int count = 0;
    do {
        const bool is_file = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        if (!is_file || (found.nFileSizeLow == 0 && found.nFileSizeHigh == 0)) continue;
        if (text && static_cast<size_t>(count) >= slots.size()) break;
        if (text) StoreItem(slots[count], found.cFileName);
        ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return Var_FromInt(count);
}

}  // namespace tesmar::api
