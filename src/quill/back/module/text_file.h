// A file of the C library behind open flags. The compiler reads `api.def` through it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tesmar::quill {

class TextFile {
public:
    /// Flags for `Open`; with none, an existing file is read as text.
    enum : uint32_t {
        kWrite = 0x1,
        kReadWrite = 0x2,
        kCreate = 0x1000,
        kNoTruncate = 0x2000,
        kBinary = 0x8000,
    };

    /// The C library's mode text for these flags.
    static std::string Mode(uint32_t flags);

    /// Closes what was open and opens the named file; false if that fails.
    bool Open(const std::string& name, uint32_t flags = 0);
    void Close() { file_.reset(); }

    /// The next line with its line feed, or its first `max_length` characters; nothing at the end of the file.
    std::optional<std::string> ReadString(size_t max_length);
    /// Reads as much as there is, and returns how much that was.
    size_t Read(std::span<char> buffer);
    /// False if not all was written.
    bool Write(std::string_view bytes);
    bool Flush() { return file_ && std::fflush(file_.get()) == 0; }

    // These give -1 without an open file. `origin` is SEEK_SET, SEEK_CUR or SEEK_END.
    long GetPosition() const { return file_ ? std::ftell(file_.get()) : -1; }
    long Seek(long offset, int origin);
    long GetLength();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace tesmar::quill
