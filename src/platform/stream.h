// An owner for a file stream of the C library.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"

namespace tesmar {

struct StreamCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using Stream = std::unique_ptr<std::FILE, StreamCloser>;

/// fopen; null if that fails.
inline Stream Stream_Open(const std::string& path, const char* mode) { return Stream(std::fopen(path.c_str(), mode)); }

/// The length of the file, or -1. The position stays.
inline long Stream_Length(std::FILE* file) {
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    return length;
}

/// All that a newly opened stream holds; nothing if it cannot be read.
inline std::optional<Bytes> Stream_ReadAll(std::FILE* file) {
    const long length = Stream_Length(file);
    if (length < 0) return std::nullopt;
    Bytes content(static_cast<size_t>(length));
    content.resize(std::fread(content.data(), 1, content.size(), file));
    if (std::ferror(file)) return std::nullopt;
    return content;
}

}  // namespace tesmar
