// The save buffer and its file.
#include "core/files/save_buffer.h"

#include "base/lzss.h"
#include "core/diag/script_errors.h"
#include "core/files/files.h"
#include "platform/stream.h"

namespace tesmar {
namespace {

// Keeps one buffer that is either written or read, and turns it into a packed file and back.
// SaveBuf_WriteFile packs what the writer holds, while SaveBuf_Rewind hands it straight to the
// reader. Both ways into reading end in BeginReading, which replaces the whole buffer, so that
// SaveBuf_Tell can add both positions.
struct SaveBuffer {
    ByteWriter writer;
    Bytes loaded;
    ByteReader reader;
};
SaveBuffer buffer;

void BeginReading(Bytes raw) {
    buffer = {.loaded = std::move(raw)};
    // Built on the member, since `raw` has been moved from.
    buffer.reader = ByteReader(buffer.loaded);
}

std::optional<Bytes> Unpack(std::FILE* file) {
    // A failed read counts as an empty file; its missing sizes then fail the reader.
    const Bytes content = Stream_ReadAll(file).value_or(Bytes());
    ByteReader reader(content);
    const uint32_t packed_size = reader.U32BigEndian();
    const uint32_t raw_size = reader.U32BigEndian();
    const ByteSpan packed = reader.Take(packed_size);
    return reader.Ok() ? Lzss_DecodeExact(packed, raw_size) : std::nullopt;
}

}  // namespace

void SaveBuf_Alloc() { SaveBuf_Free(); }

void SaveBuf_Free() { buffer = {}; }

bool SaveBuf_WriteFile(const std::string& path) {
    const Bytes packed = Lzss_Encode(buffer.writer.Data());
    ByteWriter file;
    file.U32BigEndian(packed.size());
    file.U32BigEndian(buffer.writer.Size());
    file.Append(packed);
    // Not earlier, as the raw size comes from the writer. The data is gone even if the file cannot
    // be replaced.
    SaveBuf_Free();
    if (File_Replace(path, file.Data())) return true;
    Err_Script("Can't open", path);
    return false;
}

SaveFileStatus SaveBuf_ReadFile(const std::string& path) {
    SaveBuf_Free();
    const Stream file = Stream_Open(path, "rb");
    if (!file) return SaveFileStatus::kNotFound;
    auto raw = Unpack(file.get());
    if (!raw) return SaveFileStatus::kDamaged;
    BeginReading(std::move(*raw));
    return SaveFileStatus::kOk;
}

ByteWriter& SaveBuf_Writer() { return buffer.writer; }

ByteReader& SaveBuf_Reader() { return buffer.reader; }

void SaveBuf_Rewind() { BeginReading(buffer.writer.Release()); }

bool SaveBuf_GetBlock(void* dest, size_t size) {
    return buffer.reader.Require(size) && buffer.reader.ReadInto(dest, size);
}

}  // namespace tesmar
