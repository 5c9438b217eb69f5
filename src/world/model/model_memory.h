// What a model record owns: its memory, and the bitmaps and materials that were made for it.
//
// Data that a level's model gets while it is first loaded lies in the level arena. Everything else (the data of
// permanent and reloaded models, and whatever is added to a model later) could outlive the arena's next release, so it
// comes from the heap and is freed with the record.
#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>

#include "base/bytes.h"
#include "world/model/model_record.h"

namespace tesmar {

/// Cleared memory that lasts as long as the record. Null for size 0, and after an aborting error.
void* Model_Alloc(const ModelRecord& model, uint64_t size);

/// `count` cleared records; none after an aborting error.
template <class T>
std::span<T> Model_AllocArray(const ModelRecord& model, size_t count) {
    T* const records = static_cast<T*>(Model_Alloc(model, uint64_t{count} * sizeof(T)));
    return {records, records ? count : 0};
}

/// A copy of the records, followed by cleared ones up to `count`; none after an aborting error.
template <class T>
std::span<std::remove_const_t<T>> Model_CopyArray(const ModelRecord& model, std::span<T> records, size_t count = 0) {
    const auto copy = Model_AllocArray<std::remove_const_t<T>>(model, std::max(count, records.size()));
    if (!copy.empty()) std::copy(records.begin(), records.end(), copy.begin());
    return copy;
}

/// A cleared record for a clone outside the table. It owns itself, and ends with Model_FreeMemory.
ModelRecord* Model_AllocOwnRecord();

/// A terminated copy of a text.
const char* Model_CopyText(const ModelRecord& model, std::string_view text);

/// A bitmap of the model's own, named after it, with a copy of the pixels that is at least `size` bytes long.
BMAP* Model_AddBitmap(const ModelRecord& model, int width, int height, int format, uint32_t flags, ByteSpan pixels,
                      size_t size = 0);

/// A material of the model's own, named after it.
MATERIAL* Model_AddMaterial(const ModelRecord& model);

/// Releases the textures of the model's own bitmaps, but for those with one of `keep_flags`, and its own effects.
void Model_ReleaseSurfaces(const ModelRecord& model, uint32_t keep_flags);

/// Ends the model's own bitmaps and materials, and frees its heap memory.
void Model_FreeMemory(const ModelRecord& model);

/// Notes the record that a clone was made from; with null, that it has ended.
void Model_SetCloneSource(ModelRecord& clone, ModelRecord* source);

/// The record that a clone was made from; null for any other.
ModelRecord* Model_CloneSource(const ModelRecord& clone);

/// Calls `visit`, which must not add or end any, for every clone.
void Model_ForEachClone(const std::function<void(ModelRecord& clone)>& visit);

/// Model_FreeMemory for whatever is left, in the table or outside it.
void Model_FreeAllMemory();

}  // namespace tesmar
