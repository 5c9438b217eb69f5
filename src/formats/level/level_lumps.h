// The lump readers behind LevelFile_Read. Each fills its share of the LevelFile, relies on the ones declared before
// it, and returns false if its lumps are malformed.
#pragma once

#include <array>

#include "formats/level/level_file.h"

namespace tesmar {

/// A level file's directory.
class LevelLumps {
public:
    explicit LevelLumps(ByteSpan file);

    bool Ok() const { return file_.Ok(); }

    /// A reader over one lump: empty if it is absent, failed if it lies outside the file.
    ByteReader operator[](LevelLump lump) const;

    /// Appends what `read` makes of each record of the lump. False unless the lump is a whole number of records and
    /// no record's reader has failed.
    template <class T, class Read>
    bool ReadRecords(LevelLump lump, size_t record_size, std::vector<T>& records, Read read) const {
        ByteReader in = (*this)[lump];
        records.reserve(in.Size() / record_size);
        while (!in.AtEnd()) {
            ByteReader record = in.Sub(record_size);
            records.push_back(read(record));
            if (!record.Ok()) return false;
        }
        return in.Ok();
    }

private:
    struct Entry {
        uint32_t offset, size;
    };
    ByteReader file_;
    std::array<Entry, kLevelLumps> entries_;
};

/// Version 2 stores most indices in 16 bits.
constexpr bool LevelFile_IsNarrow(const LevelFile& level) { return level.version == 2; }

/// Infinities and NaNs would spoil every box that a point is added to.
inline bool LevelFile_IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool LevelFile_ReadLightmaps(const LevelLumps& lumps, LevelFile& level);
bool LevelFile_ReadTextures(const LevelLumps& lumps, LevelFile& level);
bool LevelFile_ReadSurfaces(const LevelLumps& lumps, LevelFile& level);
bool LevelFile_LinkAnimations(LevelFile& level);
std::optional<LevelFileError> LevelFile_ReadMeshes(const LevelLumps& lumps, LevelFile& level);
bool LevelFile_ReadPlanes(const LevelLumps& lumps, LevelFile& level);
bool LevelFile_ReadFaces(const LevelLumps& lumps, LevelFile& level);
bool LevelFile_ReadTree(const LevelLumps& lumps, LevelFile& level);

}  // namespace tesmar
