// A failed read shows only as a short result; the stream's error state never outlives the call.
#include "quill/back/module/text_file.h"

#include <cstring>

namespace tesmar::quill {

std::string TextFile::Mode(uint32_t flags) {
    const bool create = flags & kCreate;
    const bool write = flags & kWrite;
    std::string mode = create && !(flags & kNoTruncate) ? "w" : create || write ? "a" : "r";
    if (!write && (create || flags & kReadWrite)) mode += '+';
    return mode + (flags & kBinary ? 'b' : 't');
}

bool TextFile::Open(const std::string& name, uint32_t flags) {
    Close();
    file_.reset(std::fopen(name.c_str(), Mode(flags).c_str()));
    return file_ != nullptr;
}

std::optional<std::string> TextFile::ReadString(size_t max_length) {
    if (!file_) return std::nullopt;
    std::string line(max_length + 1, '\0');
    const bool read = std::fgets(line.data(), static_cast<int>(line.size()), file_.get());
    std::clearerr(file_.get());
    if (!read) return std::nullopt;
    line.resize(std::strlen(line.c_str()));
    return line;
}

size_t TextFile::Read(std::span<char> buffer) {
    if (!file_) return 0;
    const size_t count = std::fread(buffer.data(), 1, buffer.size(), file_.get());
    std::clearerr(file_.get());
    return count;
}

bool TextFile::Write(std::string_view bytes) {
    return file_ && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
}

long TextFile::Seek(long offset, int origin) {
    return file_ && std::fseek(file_.get(), offset, origin) == 0 ? GetPosition() : -1;
}

long TextFile::GetLength() {
    const long position = GetPosition();
    const long length = Seek(0, SEEK_END);
    return Seek(position, SEEK_SET) < 0 ? -1 : length;
}

}  // namespace tesmar::quill
