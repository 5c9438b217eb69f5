// The loader of all game data. It looks for a file among the registered buffers, on disk, in the search folders and in
// the resource archives, in that order and without regard to case. Only the lookup on disk sees a name's folder part.
// A name that starts with '_' and is not found is tried again without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "core/memory/heap.h"

namespace tesmar {

/// Flags for File_Load.
enum : uint32_t {
    kLoadReport = 0x1,        ///< A file that is there but cannot be read is a script error. A missing one never is.
    kLoadPakOnly = 0x2,       ///< Look into archives only for a name that ends in ".pak".
    kLoadArchivesOnly = 0x4,  ///< Look nowhere else.
};

/// A whole file in a heap block of its own, followed by a zero byte and a 0xFF byte. False if there is none.
class FileData {
public:
    FileData() = default;
    FileData(uint8_t* block, size_t size) : block_(block), size_(size) {}

    explicit operator bool() const { return block_ != nullptr; }
    uint8_t* Data() const { return block_.get(); }
    size_t Size() const { return block_ ? size_ : 0; }
    ByteSpan Span() const { return {Data(), Size()}; }
    std::string_view Text() const { return AsText(Span()); }
    /// Hands the block to the caller, who frees it with Mem_Free.
    uint8_t* Release() { return block_.release(); }

private:
    HeapPtr<uint8_t> block_;
    size_t size_ = 0;
};

/// Loads a file. A registered buffer is copied like any other, so the result may always be changed and freed.
FileData File_Load(std::string_view name, uint32_t flags = 0);

/// File_Load with kLoadReport.
inline FileData File_LoadReport(std::string_view name) { return File_Load(name, kLoadReport); }

/// Where the loader finds a file.
struct FileLocation {
    enum class Source { kBuffer, kDisk, kArchive } source;
    size_t size = 0;
    void* buffer = nullptr;  ///< The data of a registered buffer.
    std::string path;        ///< The path of a file on disk, else the name that was found.
};

/// Looks for a file without reading it, and leaves its path on disk, or an empty text, in the string `path_name`.
std::optional<FileLocation> File_Locate(std::string_view name, uint32_t flags = 0);

/// Looks on disk alone: under the name as it is, under its file name, and in each search folder.
std::optional<FileLocation> File_FindOnDisk(std::string_view name);

/// Loads a located file.
FileData File_Load(const FileLocation& location, uint32_t flags = 0);

/// Reads a located file into `location.size` bytes at `out`; false if it cannot be read whole.
bool File_Read(const FileLocation& location, void* out);

/// Writes a file whole, and leaves an older one as it was if that fails.
bool File_Replace(const std::string& path, ByteSpan data);

/// Forgets all folders, archives and buffers, and closes the archives.
void Res_Free();

/// Res_Free, and publishes the empty folder list in the engine variable block.
void Res_Init();

/// Forgets the search folders.
void Res_FreePaths();

/// The path with a leading %EXE_DIR%, %SAVE_DIR% or %PROG_DIR% replaced; 255 characters at most.
std::string Res_ExpandPath(std::string_view path);

/// Adds a search folder, unless it is there already. False for an empty name, and for a 31st folder.
bool Res_AddPath(std::string_view name);

/// Opens an archive and returns the number of entries of all archives: 0 if the name is empty or open already, and -1
/// if the file cannot be opened. Of a damaged archive the entries before the damage are used.
int Res_AddResource(std::string_view name);

/// Res_AddResource for an archive in memory, which must stay there.
int Res_AddImage(ByteSpan image);

/// Registers memory, which must stay there, as a file. Returns the number of buffers, or 0 if the name was known.
int Res_AddBuffer(std::string_view name, void* data, size_t size);

enum class SavePathMode {
    kCreateFolder,  ///< A name without a backslash lies in the save folder, which is created if need be.
    kSaveFolder,    ///< The same, without creating it.
    kAsGiven,       ///< The name as it is, with folder variables replaced.
    kExisting,      ///< The same, or else in a search folder; the file must be there and not be empty.
};

inline constexpr int kNoFileNumber = -1;

/// The path of a saved game, a log or a script's file. With a number of 0 or more the name becomes "name3.ext", where
/// an extension of its own wins over `extension`. Like every path, it is cut to 255 characters. Nothing if the folder
/// cannot be created or the file is not there.
std::optional<std::string> File_SavePath(std::string_view name, int number, SavePathMode mode,
                                         std::string_view extension = {});

/// The save folder with its drive, or empty if none is set.
std::string File_SaveFolder();

/// Makes the save folder if one is set and it is missing. False if it cannot be made.
bool File_MakeSaveFolder();

/// The path of a screenshot in the save folder, as `File_SavePath` gives it, but a name without an extension of its own
/// is a JPEG with a number and without one.
std::optional<std::string> File_ScreenshotPath(std::string_view name, int number,
                                               SavePathMode mode = SavePathMode::kCreateFolder);

}  // namespace tesmar
