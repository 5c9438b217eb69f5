// HMP terrains: a grid of 16-bit heights for each frame, and skins. Rows run from the highest y to the lowest.
#pragma once

#include "formats/model/imported_model.h"

namespace tesmar {

/// One vertex of a height frame, as stored.
struct HmpEntry {
    uint16_t height;
    uint8_t normal[2];
};

struct HmpFrame {
    std::string name;
    std::vector<HmpEntry> entries;  ///< Row by row.
};

struct HmpTerrain {
    bool table_normals = false;      ///< "HMP5": the first byte of a normal is an index into the normal table.
    uint32_t columns = 0, rows = 0;  ///< At least 2 each.
    Vec3 cell{};                     ///< The distances between columns and between rows, and one step of height.
    Vec3 origin{};                   ///< The lowest x and y, and the z of height 0.
    std::vector<ImportedSkin> skins;
    std::vector<HmpFrame> frames;  ///< At least one.
};

/// Reads an "HMP5" or "HMP7" file. Nothing if it is cut short, or its grid has fewer than two rows or columns.
std::optional<HmpTerrain> ReadHmp(ByteSpan file);

/// The normal that an entry stores.
Vec3 Hmp_EntryNormal(const HmpTerrain& terrain, HmpEntry entry);

/// A terrain file as an ordinary model, centred on the origin.
std::optional<ImportedModel> ImportHmp(ByteSpan file);

}  // namespace tesmar
