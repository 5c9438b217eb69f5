// The search folders, buffers and archives, and the loader over them. Buffers and archive entries are found by hash,
// and an archive stays open so that an entry is read only when it is wanted.
#include "core/files/files.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "base/path.h"
#include "base/text.h"
#include "core/diag/log.h"
#include "core/diag/script_errors.h"
#include "core/objects/engine_block.h"
#include "core/state.h"
#include "formats/archive/archive.h"
#include "platform/stream.h"

namespace tesmar {
namespace {

constexpr size_t kMaxFolders = 30;
constexpr size_t kLongestBufferName = 31;
// Low enough that the spare bytes still fit below 2 GB.
constexpr size_t kLargestFile = 0x7FFFFF00;
constexpr size_t kSpareBytes = 4;

// The source of an archive on disk reads through the raw stream pointer that `file` owns, so the
// two have to stay together. Moving an Archive is fine, as the stream itself does not move.
struct Archive {
    std::string name;
    Stream file;  // Null for an image in memory.
    ArchiveSource source;
};

// The archive is an index into Resources::archives, because a pointer would dangle when that
// vector grows. Archives are only ever appended or all dropped together with these entries, so the
// index stays right.
struct PackedFile {
    size_t archive;
    ArchiveEntry entry;
};

// The folder texts are heap blocks owned through raw pointers and need Res_FreePaths. The buffers
// are only views of memory that belongs to whoever registered it.
struct Resources {
    std::array<char*, kMaxFolders + 1> folders{};  // Ended by null: plugins read it.
    NoCaseMap<std::span<uint8_t>> buffers;
    std::vector<Archive> archives;
    NoCaseMap<PackedFile> packed_files;  // The first of each name.
    int entry_count = 0;
};
Resources resources;

int AddArchive(Archive archive) {
    for (ArchiveEntry& entry : Archive_ReadDirectory(archive.source)) {
        // The archive is appended after the loop, so the present size is the index it will get. A
        // name that is known keeps its first entry but is still counted: archives of 3 and 2
        // entries that share one name give 5, with 4 names to be found.
        resources.packed_files.try_emplace(entry.name, resources.archives.size(), entry);
        ++resources.entry_count;
    }
    resources.archives.push_back(std::move(archive));
    return resources.entry_count;
}

std::optional<FileLocation> FindBuffer(std::string_view name) {
    const auto found = resources.buffers.find(name);
    // A buffer registered with null data counts as absent, so the search goes on to the disk and
    // the archives.
    if (found == resources.buffers.end() || !found->second.data()) return std::nullopt;
    return FileLocation{FileLocation::Source::kBuffer, found->second.size(), found->second.data(), found->first};
}

std::optional<FileLocation> FindAtPath(std::string path) {
    WIN32_FILE_ATTRIBUTE_DATA file;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &file)) return std::nullopt;
    if (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    // A file of 4 GB or more gets the largest size there is, which File_Load then refuses.
    const size_t size = file.nFileSizeHigh ? SIZE_MAX : file.nFileSizeLow;
    return FileLocation{FileLocation::Source::kDisk, size, nullptr, std::move(path)};
}

std::optional<FileLocation> FindInArchives(std::string_view name) {
    const auto found = resources.packed_files.find(name);
    if (found == resources.packed_files.end()) return std::nullopt;
    return FileLocation{FileLocation::Source::kArchive, found->second.entry.raw_size, nullptr, found->first};
}

std::optional<FileLocation> Find(std::string_view name, uint32_t flags) {
    // Buffers and archives are searched by the bare file name; only the disk lookup gets the name
    // with its folder.
    const std::string_view bare_name = Path_FileName(name);
    if (bare_name.empty()) return std::nullopt;
    if (!(flags & kLoadArchivesOnly)) {
        if (auto found = FindBuffer(bare_name)) return found;
        if (auto found = File_FindOnDisk(name)) return found;
    }
    if (flags & kLoadPakOnly && !Path_HasExt(bare_name, "PAK")) return std::nullopt;
    return FindInArchives(bare_name);
}

}  // namespace

std::optional<FileLocation> File_FindOnDisk(std::string_view name) {
    if (auto found = FindAtPath(std::string(name))) return found;
    const std::string bare_name(Path_FileName(name));
    // The second try is skipped if the name has no folder part, as it would repeat the first.
    if (auto found = bare_name != name ? FindAtPath(bare_name) : std::nullopt) return found;
    for (char* const* folder = resources.folders.data(); *folder; ++folder) {
        // Res_AddPath ends each folder with a backslash, so the name can simply be appended.
        if (auto found = FindAtPath(*folder + bare_name)) return found;
    }
    return std::nullopt;
}

std::optional<FileLocation> File_Locate(std::string_view name, uint32_t flags) {
    auto found = Find(name, flags);
    // Each round drops one underscore: "__a.wav" is tried as such, then as "_a.wav", then as
    // "a.wav". An underscore after a folder part is not dropped.
    while (!found && name.starts_with('_')) {
        name.remove_prefix(1);
        found = Find(name, flags);
    }
    // Only a hit changes path_name; after a miss it keeps its former text.
    if (found) Str_Copy(engine_texts.path_name, found->source == FileLocation::Source::kDisk ? found->path : "");
    return found;
}

bool File_Read(const FileLocation& location, void* out) {
    if (location.source == FileLocation::Source::kBuffer) return std::memmove(out, location.buffer, location.size);
    if (location.source == FileLocation::Source::kDisk) {
        const Stream file = Stream_Open(location.path, "rb");
        // The file is opened anew by its path, so it may have changed since it was located. If it
        // has become shorter, the read comes up short and fails.
        return file && std::fread(out, 1, location.size, file.get()) == location.size;
    }
    const auto found = resources.packed_files.find(location.path);
    if (found == resources.packed_files.end()) return false;
    const auto& [archive, entry] = found->second;
    return Archive_Extract(resources.archives[archive].source, entry, static_cast<uint8_t*>(out));
}

FileData File_Load(const FileLocation& location, uint32_t flags) {
    const auto fail = [&](std::string_view reason) {
        if (flags & kLoadReport) Err_Script("Can't open", location.path, reason);
        return FileData();
    };
    // This has to come before the allocation: SIZE_MAX plus the 4 spare bytes would wrap around to
    // 3.
    if (location.size > kLargestFile) return fail("invalid size");
    const char* tag = location.source == FileLocation::Source::kArchive ? "WRS" : "FIL";
    FileData file(static_cast<uint8_t*>(Mem_Alloc(location.size + kSpareBytes, tag)), location.size);
    if (!file) return {};
    if (!File_Read(location, file.Data())) return fail({});
    // The literal's own terminator is the fourth byte, so 0, 0xFF, 0, 0 follow the data. They lie
    // outside Size(), and the first lets the data be read as a C string.
    std::memcpy(file.Data() + location.size, "\0\xFF\0", kSpareBytes);
    return file;
}

FileData File_Load(std::string_view name, uint32_t flags) {
    const auto location = File_Locate(name, flags);
    return location ? File_Load(*location, flags) : FileData();
}

namespace {

/// Where a file is written before it replaces `path`: beside it, under a name no longer than a folder entry may be.
std::string DraftPath(const std::string& path) {
    constexpr size_t kLongestEntry = 255;
    constexpr std::string_view kDraftEnding = ".new";
    // Without a separator the search gives npos, and adding 1 wraps it to 0, so the whole path is
    // the entry.
    const size_t entry = path.find_last_of("\\/") + 1;
    std::string draft = path;
    if (draft.size() - entry + kDraftEnding.size() > kLongestEntry) {
        // Only the entry is shortened, never the folder: a name of 253 characters is cut to 251,
        // and the ending brings it to 255.
        draft.resize(entry + kLongestEntry - kDraftEnding.size());
    }
    return draft.append(kDraftEnding);
}

}  // namespace

bool File_Replace(const std::string& path, ByteSpan data) {
    const std::string draft = DraftPath(path);
    Stream file = Stream_Open(draft, "wb");
    if (!file) return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), file.get()) == data.size();
    // Closing writes out what is still buffered, so a full disk may show only here. It also has to
    // precede the move and the deletion, which Windows would refuse for the open file. The release
    // keeps the Stream from closing it a second time.
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed && MoveFileExA(draft.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DeleteFileA(draft.c_str());
    return false;
}

void Res_Free() {
    // The folders go first, since the assignment below would overwrite their pointers without
    // freeing the blocks.
    Res_FreePaths();
    resources = {};
}

void Res_Init() {
    Res_Free();
    // The array is part of a global and never moves, so folders added later show up through this
    // pointer without publishing it again.
    engine.pPaths = resources.folders.data();
}

void Res_FreePaths() {
    for (char* folder : resources.folders) Mem_Free(folder);
    resources.folders = {};
}

bool Res_AddPath(std::string_view name) {
    std::string folder = Res_ExpandPath(name);
    if (folder.empty()) return false;
    if (!folder.ends_with('\\')) folder += '\\';
    Diag_Printf("\nPATH %s", folder.c_str());

    // The last slot is left out, so that the list keeps its null end even with 30 folders.
    for (char*& slot : std::span(resources.folders).first(kMaxFolders)) {
        // Slots fill from the front without gaps, so the first empty one proves that the folder is
        // not in the list yet. The result is false if the copy could not be made.
        if (!slot) return (slot = Mem_CopyText(folder, "PTH"));
        if (Str_EqualNoCase(slot, folder)) return true;
    }
    Err_Script("Range over/underrun", "too many PATHs!");
    return false;
}

int Res_AddResource(std::string_view name) {
    const auto has_name = [name](const Archive& archive) { return Str_EqualNoCase(archive.name, name); };
    if (name.empty() || std::ranges::any_of(resources.archives, has_name)) return 0;
    Stream file = Stream_Open(std::string(name), "rb");
    const long size = file ? Stream_Length(file.get()) : -1;
    if (size < 0) return -1;

    // The reader captures the raw pointer before `file` is moved into the Archive, which then
    // keeps the stream open for it. It seeks every time, because all reads share one file
    // position.
    const auto read = [stream = file.get()](uint64_t offset, std::span<uint8_t> out) {
        return std::fseek(stream, static_cast<long>(offset), SEEK_SET) == 0 &&
               std::fread(out.data(), 1, out.size(), stream) == out.size();
    };
    return AddArchive({std::string(name), std::move(file), {static_cast<uint64_t>(size), read}});
}

// An image has no name, and Res_AddResource turns away empty names, so the two never clash.
int Res_AddImage(ByteSpan image) { return AddArchive({.source = Archive_FromMemory(image)}); }

int Res_AddBuffer(std::string_view name, void* data, size_t size) {
    if (name.empty()) return 0;
    const std::span buffer(static_cast<uint8_t*>(data), data ? size : 0);
    const bool is_new =
        resources.buffers.insert_or_assign(std::string(name.substr(0, kLongestBufferName)), buffer).second;
    return is_new ? static_cast<int>(resources.buffers.size()) : 0;
}

}  // namespace tesmar
