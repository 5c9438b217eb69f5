// The table of the scripts' open files.
#include "api/open_files.h"

#include <unordered_map>
#include <utility>

#include "core/diag/errors.h"

namespace tesmar {
namespace {

// Keeps the scripts' streams in a map keyed by stream address, so an unknown handle fails the
// lookup and is never used as a pointer.
struct OpenFile {
    Stream stream;
    FileUse last_use = FileUse::kRead;
};
std::unordered_map<var, OpenFile> open_files;

}  // namespace

var OpenFiles_Add(Stream stream) {
    // Read before the move below, after which the stream no longer holds the address.
    const var handle = reinterpret_cast<intptr_t>(stream.get());
    if (stream) open_files[handle] = {std::move(stream)};
    return handle;
}

std::FILE* OpenFiles_Get(var handle, FileUse use) {
    const auto found = open_files.find(handle);
    if (found == open_files.end()) {
        Err_RaiseInScript(kErrInvalidHandle);
        return nullptr;
    }
    auto& [stream, last_use] = found->second;
    // The C library wants a seek between reading and writing.
    if (std::exchange(last_use, use) != use) std::fseek(stream.get(), 0, SEEK_CUR);
    return stream.get();
}

void OpenFiles_Close(var handle) {
    if (open_files.erase(handle) == 0) Err_RaiseInScript(kErrInvalidHandle);
}

// The table is already empty when the old streams are destroyed, at the end of this statement.
int OpenFiles_CloseAll() { return static_cast<int>(std::exchange(open_files, {}).size()); }

}  // namespace tesmar
