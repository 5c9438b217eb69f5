// Lists a resource archive and extracts all that it lists.
#include "formats/archive/archive.h"

#include "fuzz.h"

namespace tesmar {

// The same three files in each version: a long run of one byte, an empty file and a very short
// one.
std::vector<Bytes> FuzzSeeds() {
    const ArchiveFile files[] = {{"main.wdl", Bytes(200, 'a')}, {"empty", {}}, {"b.pak", {1, 2, 3}}};
    return {*Archive_Write(files, ArchiveVersion::kPlain), *Archive_Write(files, ArchiveVersion::kWrs2),
            *Archive_Write(files, ArchiveVersion::kWrs3)};
}

void FuzzOne(ByteSpan input) {
    const ArchiveSource source = Archive_FromMemory(input);
    for (const ArchiveEntry& entry : Archive_ReadDirectory(source)) {
        // Extraction gets only a pointer, so the buffer must have the listed size beforehand.
        Bytes data(entry.raw_size);
        Archive_Extract(source, entry, data.data());
    }
}

}  // namespace tesmar
