// The two kinds of executable that a compiled program can become. One with a WinMain is a new section of a stub, and
// stands alone. Any other is packed and appended to a host program, which has the engine unpack and run it.
#pragma once

#include <optional>
#include <string_view>

#include "base/bytes.h"

namespace tesmar::quill {

/// The section in which the stub looks for the module image.
constexpr std::string_view kModuleSectionName = ".bin";

/// The stub with an unbound image as one more section. Nothing unless the stub is a whole 32-bit PE file with room
/// for another section header.
std::optional<Bytes> Exe_AddSection(ByteSpan stub, ByteSpan image);

/// The host program followed by a packed code block: a marker, the image's size, and the image packed with LZSS.
Bytes Exe_AppendPacked(ByteSpan host, ByteSpan image);

/// The image in a packed code block, given from its marker on; nothing if the block is cut short.
std::optional<Bytes> Exe_Unpack(ByteSpan block);

}  // namespace tesmar::quill
