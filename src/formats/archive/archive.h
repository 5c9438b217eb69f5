// Resource archives (.wrs): a row of entries, each a name, two big-endian sizes (packed, raw) and an LZSS stream.
//
// An archive that begins with "WRS2" or "WRS3" has name fields of 32 bytes, scrambled with a key of that version. Any
// other is in the oldest layout, which has no magic and plain names of 13 bytes. There is no directory; an empty name
// or the end of the file ends the archive.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/bytes.h"

namespace tesmar {

enum class ArchiveVersion { kPlain, kWrs2, kWrs3 };

/// The bytes of an archive, wherever they are. Only what is needed is read, since an archive can be large.
struct ArchiveSource {
    uint64_t size;
    /// Fills `out` from an offset; false if it cannot. Never asked for anything beyond `size`.
    std::function<bool(uint64_t offset, std::span<uint8_t> out)> read;
};

/// A source over memory, which must outlive it.
ArchiveSource Archive_FromMemory(ByteSpan image);

struct ArchiveEntry {
    std::string name;
    uint64_t offset;  ///< Of the packed data.
    uint32_t packed_size;
    uint32_t raw_size;  ///< 0 for a damaged entry.
    /// Its stream cannot give the raw size it claims; it is listed, so that the entries behind it are found, and
    /// never extracted.
    bool damaged = false;
};

/// The entries in their order, up to the first whose data does not fit the archive.
std::vector<ArchiveEntry> Archive_ReadDirectory(const ArchiveSource& source);

/// Decodes an entry into `entry.raw_size` bytes at `out`; false if it is damaged, or its stream is too short or cannot
/// be read.
bool Archive_Extract(const ArchiveSource& source, const ArchiveEntry& entry, uint8_t* out);

struct ArchiveFile {
    std::string name;
    Bytes data;
};

/// Whether an archive can hold a name: it is not empty, fits the field and has no character that scrambles to zero.
bool Archive_IsValidName(std::string_view name, ArchiveVersion version = ArchiveVersion::kWrs3);

/// Packs files into an archive; nothing if a name is not valid.
std::optional<Bytes> Archive_Write(std::span<const ArchiveFile> files, ArchiveVersion version = ArchiveVersion::kWrs3);

}  // namespace tesmar
