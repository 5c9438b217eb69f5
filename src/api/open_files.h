// The files that scripts have open. A script holds a file as the address of its C stream, so that it can hand it to a
// plugin; the engine uses that address only while it is in this table.
#pragma once

#include <cstdio>

#include "base/var.h"
#include "platform/stream.h"

namespace tesmar {

/// Takes over a stream and returns its handle; 0 for none.
var OpenFiles_Add(Stream stream);

enum class FileUse { kRead, kWrite };

/// The stream of a handle, ready for that use; null, after "Invalid pointer or handle", if it is not open.
std::FILE* OpenFiles_Get(var handle, FileUse use);

/// Closes a file, with the same error if it is not open.
void OpenFiles_Close(var handle);

/// Closes every file and returns how many there were.
int OpenFiles_CloseAll();

}  // namespace tesmar
