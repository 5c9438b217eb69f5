// The globals of the compiled program as saved games and multiplayer sessions carry them: raw bytes, in the order of
// the data area, which fit only the same program. Without a program there are none.
#pragma once

#include <cstdint>

#include "base/bytes.h"

namespace tesmar {

/// A global's name says where it is saved. Pointers are never saved, nor are names that end in "_n" or "_ni".
enum class GlobalsSelection {
    kGameState,  ///< all the others, but for
    kInfo,       ///< names that end in "_i"
};

/// The bytes that `Quill_SaveGlobals` writes.
uint32_t Quill_GlobalsSize(GlobalsSelection selection);

/// Puts the selected globals into the save buffer.
void Quill_SaveGlobals(GlobalsSelection selection);

/// Gets them back from the save buffer. A pointer inside an array or a structure keeps its value, as a pointer global
/// does, and so does a member that holds a function, as Quill_WriteShared has them.
void Quill_LoadGlobals(GlobalsSelection selection);

/// The size of the global that starts at this address; 0 if none does.
uint32_t Quill_VarSize(const void* address);

/// Where a peer may write `size` bytes at `offset` from `pVars`: null unless they lie within one variable that is
/// neither a pointer nor an array of pointers.
void* Quill_SharedRange(uint32_t offset, uint32_t size);

/// Writes a peer's bytes where `Quill_SharedRange` allows them. The pointers among a structure's members keep their
/// values, and so do its members that hold a function: in a module compiled before those were marked, all its longs.
/// Returns where the bytes went; null, and nothing written, where they may not go.
void* Quill_WriteShared(uint32_t offset, ByteSpan bytes);

}  // namespace tesmar
