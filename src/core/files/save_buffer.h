// The buffer through which every subsystem writes and reads its section of a saved game. There is one at a time. On
// disk it is two big-endian sizes, packed and raw, and an LZSS stream.
//
// It grows as it is written. Reading past its end gives zeros and fails it for good, so a section reads what it expects
// and the loader asks SaveBuf_Ok once.
#pragma once

#include <cstdint>
#include <string>

#include "base/bytes.h"

namespace tesmar {

/// Drops the buffer and starts an empty one to write to.
void SaveBuf_Alloc();

/// Drops the buffer.
void SaveBuf_Free();

/// Packs what was written into a file and drops the buffer. A failure leaves an older file as it was.
bool SaveBuf_WriteFile(const std::string& path);

enum class SaveFileStatus { kOk, kNotFound, kDamaged };

/// Drops the buffer and unpacks a file into a new one to read from.
SaveFileStatus SaveBuf_ReadFile(const std::string& path);

/// The buffer being written.
ByteWriter& SaveBuf_Writer();

/// The buffer being read.
ByteReader& SaveBuf_Reader();

/// Turns what was written into the buffer to read from, as writing and reading a file would.
void SaveBuf_Rewind();

/// The cursor of whichever of the two is in use.
inline size_t SaveBuf_Tell() { return SaveBuf_Writer().Size() + SaveBuf_Reader().Position(); }

/// Whether every read so far lay inside the buffer.
inline bool SaveBuf_Ok() { return SaveBuf_Reader().Ok(); }

inline void SaveBuf_PutInt(int32_t word) { SaveBuf_Writer().I32(word); }
inline void SaveBuf_PutBlock(const void* source, size_t size) { SaveBuf_Writer().Append(source, size); }

inline int32_t SaveBuf_GetInt() { return SaveBuf_Reader().I32(); }
inline uint8_t SaveBuf_GetByte() { return SaveBuf_Reader().U8(); }
inline void SaveBuf_Skip(size_t size) { SaveBuf_Reader().Skip(size); }

/// Copies a block out; leaves `dest` as it was, and returns false, if the buffer ends first.
bool SaveBuf_GetBlock(void* dest, size_t size);

}  // namespace tesmar
