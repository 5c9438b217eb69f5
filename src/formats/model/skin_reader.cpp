// Reads the picture of a skin.
#include "formats/model/skin_reader.h"

#include <algorithm>

namespace tesmar {

// Reads the texel bytes for all levels in one piece. Failure is left in the reader, so callers
// must ask it before trusting the skin.
ImportedSkin ReadSkinPicture(ByteReader& reader, uint32_t type, uint32_t width, uint32_t height) {
    ImportedSkin skin;
    skin.kind = Skin_Kind(type);
    if (skin.kind == SkinKind::kReference) {
        skin.referenced_skin = width;
        return skin;
    }
    if (skin.kind == SkinKind::kImageFile) {
        skin.data = reader.Array<uint8_t>(width);
        return skin;
    }
    if (!reader.Require(width, height)) return skin;

    const int levels = type & kSkinHasMips ? 4 : 1;
    uint64_t texels = 0;
    // With mips, 64 by 32 gives 2048 + 512 + 128 + 32 = 2720 texels. The 64-bit product keeps
    // large sizes from wrapping, and a side shifted down to 0 adds nothing.
    for (int level = 0; level < levels; ++level) texels += uint64_t{width >> level} * (height >> level);
    skin.data = reader.Array<uint8_t>(texels * Skin_BytesPerTexel(skin.kind));

    if (skin.kind == SkinKind::kExternal) {
        // The name ends at its first zero byte; the rest of the fixed field is padding.
        skin.data.erase(std::find(skin.data.begin(), skin.data.end(), 0), skin.data.end());
    } else {
        skin.width = width;
        skin.height = height;
        skin.has_mips = levels > 1;
    }
    return skin;
}

bool SkinReferencesAreValid(std::span<const ImportedSkin> skins) {
    return std::all_of(skins.begin(), skins.end(), [&](const ImportedSkin& skin) {
        return skin.kind != SkinKind::kReference || skin.referenced_skin < skins.size();
    });
}

}  // namespace tesmar
