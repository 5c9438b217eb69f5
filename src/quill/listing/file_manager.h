// The source files that one compilation read. Both ends word their errors through it, and the debugger names files by
// its indices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quill/listing/instruction.h"

namespace tesmar::quill {

struct FileInfo {
    std::string path;  ///< empty for the main source, which comes from no file
    std::string text;
    std::vector<uint32_t> line_starts = {};  ///< the offset in `text` of each line
};

/// How a message names a source line.
struct Location {
    std::string place;      ///< " 'MAIN' line 12: "
    std::string line_text;  ///< "< x = 1; >\n", or empty when the line is
};

class FileManager {
public:
    /// The index of the file with this path (without a path: with this text), which is added if it is new.
    int32_t AddFile(std::string_view path, std::string_view text);
    /// The file with this index; an empty record for any other number.
    const FileInfo& FileAt(int32_t index) const;
    const std::vector<FileInfo>& files() const { return files_; }

    Location Locate(SourcePosition position) const;
    /// The messages of one error: "Error in  'MAIN' line 12: text\n", then the quoted source line if there is one.
    std::vector<std::string> ErrorText(SourcePosition position, std::string_view message) const;

private:
    std::vector<FileInfo> files_;
};

}  // namespace tesmar::quill
