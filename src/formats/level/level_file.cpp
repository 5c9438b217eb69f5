// The header and directory of a level file, and the order in which its lumps are read.
#include "formats/level/level_file.h"

#include "formats/level/level_lumps.h"

namespace tesmar {
namespace {

constexpr std::string_view kMagic = "WMB";
// The directory follows the three letters and the version digit.
constexpr size_t kDirectoryOffset = 4;
constexpr int kOldestVersion = 2, kNewestVersion = 7;

/// The information lump: a version, the palette, colour tables that are no longer used, and fog colours.
bool ReadInfo(ByteReader lump, LevelFile& level) {
    constexpr size_t kVersionOffset = 8, kPaletteOffset = 16, kPaletteSize = 768, kFogOffset = 181008;
    constexpr uint32_t kFirstVersionWithFog = 7;
    if (lump.AtEnd()) return lump.Ok();

    const uint32_t version = lump.At(kVersionOffset).U32();
    // Each version adds a block to the size. Version 6 comes to 82704 + 32768 + 65536 = 181008,
    // which is kFogOffset, so the 512 bytes of version 7 start with the fog colours.
    size_t size = version == 0 ? kPaletteOffset + kPaletteSize : 82704;
    if (version >= 5) size += 32768;
    if (version >= 6) size += 65536;
    if (version >= kFirstVersionWithFog) size += 512;
    // An exact match also guarantees that the palette and fog offsets below lie inside the lump.
    if (lump.Size() != size) return false;

    level.palette = lump.At(kPaletteOffset).Take(kPaletteSize);
    if (version >= kFirstVersionWithFog)
        level.fog_colors = lump.At(kFogOffset).Read<std::array<uint32_t, kLevelFogColors>>();
    return true;
}

bool ReadObjects(const LevelLumps& lumps, LevelFile& level) {
    auto objects = LevelFile_ReadObjects(lumps[LevelLump::kObjects], level.version);
    if (objects) level.objects = std::move(*objects);
    return objects.has_value();
}

}  // namespace

// A file too short for the directory shows up in `Ok()`, which must be asked before any lump is
// used.
LevelLumps::LevelLumps(ByteSpan file) : file_(file) {
    file_.Skip(kDirectoryOffset);
    entries_ = file_.Read<decltype(entries_)>();
}

ByteReader LevelLumps::operator[](LevelLump lump) const {
    const Entry& entry = entries_[static_cast<size_t>(lump)];
    // An entry of size 0 reads as an empty lump, whatever its offset says.
    return entry.size == 0 ? ByteReader() : file_.At(entry.offset, entry.size);
}

std::variant<LevelFile, LevelFileError> LevelFile_Read(ByteSpan bytes, bool read_info) {
    ByteReader header(bytes);
    const std::string_view magic = AsText(header.Take(kMagic.size()));
    LevelFile level;
    // '7' gives 7. Any other character lands outside 2 to 7 and is reported as kVersion.
    level.version = header.U8() - '0';
    if (!header.Ok()) return LevelFileError::kFormat;
    if (magic != kMagic || level.version < kOldestVersion || level.version > kNewestVersion)
        return LevelFileError::kVersion;

    const LevelLumps lumps(bytes);
    // The order counts: meshes and faces are checked against the surfaces and lightmap pages read
    // here.
    if (!lumps.Ok() || (read_info && !ReadInfo(lumps[LevelLump::kInfo], level)) || !ReadObjects(lumps, level) ||
        !LevelFile_ReadLightmaps(lumps, level) || !LevelFile_ReadTextures(lumps, level) ||
        !LevelFile_ReadSurfaces(lumps, level)) {
        return LevelFileError::kFormat;
    }
    if (const auto error = LevelFile_ReadMeshes(lumps, level)) return *error;
    // Planes come before faces, which refer to them. Faces are read only if there are no meshes,
    // and the tree follows once the meshes or faces that its leaves list are known.
    if (!LevelFile_ReadPlanes(lumps, level) || (level.meshes.empty() && !LevelFile_ReadFaces(lumps, level)) ||
        !LevelFile_ReadTree(lumps, level)) {
        return LevelFileError::kFormat;
    }
    if (!LevelFile_LinkAnimations(level)) return LevelFileError::kTextureAnimation;
    return level;
}

}  // namespace tesmar
