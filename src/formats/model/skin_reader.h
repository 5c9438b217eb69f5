// What the skins of models and terrains have in common.
#pragma once

#include "formats/model/imported_model.h"

namespace tesmar {

/// The bytes of one texel; 1 for the kinds that hold a file or its name, 0 for a reference.
constexpr uint32_t Skin_BytesPerTexel(SkinKind kind) {
    constexpr uint32_t kSizes[] = {1, 0, 2, 2, 3, 4, 1, 1};
    return kSizes[static_cast<int>(kind)];
}

/// The kind that a skin's type word names.
constexpr SkinKind Skin_Kind(uint32_t type) { return static_cast<SkinKind>(type & kSkinKindMask); }

/// Reads the picture that follows a skin header with these values. An image file is `width` bytes long, and the width
/// of a reference is the index of the skin that it means.
ImportedSkin ReadSkinPicture(ByteReader& reader, uint32_t type, uint32_t width, uint32_t height);

/// Whether every reference among the skins means one of them.
bool SkinReferencesAreValid(std::span<const ImportedSkin> skins);

}  // namespace tesmar
