// Builds HMP terrain files, centred on the origin in x and y.
//
//   Bytes hill = TerrainBuilder(65, 65, 16)
//                    .SetHeights([](float x, float y) { return 100 - std::hypot(x, y) / 8; })
//                    .AddSkin(SkinImage::Solid(0x00FF00))
//                    .Build();
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/skin_image.h"

namespace tesmar {

class TerrainBuilder {
public:
    /// The height at a place, all in world units.
    using Heights = std::function<float(float x, float y)>;

    /// A flat terrain at height 0, with that many vertices, `cell_size` apart.
    TerrainBuilder(int columns, int rows, float cell_size = 10);

    TerrainBuilder& SetHeights(Heights heights);
    /// Adds a further height frame.
    TerrainBuilder& AddFrame(std::string name, Heights heights);
    /// The first skin covers the terrain once; the second is its detail map.
    TerrainBuilder& AddSkin(const SkinImage& image) { return AddSkin(image.Encode()); }
    TerrainBuilder& AddSkin(ImportedSkin skin);

    /// The file in the layout "HMP7" or "HMP5". The height step is a power of two, so round heights stay exact.
    Bytes Build(std::string_view magic = "HMP7") const;

private:
    struct Frame {
        std::string name;
        Heights heights;
    };

    /// The x and y of a vertex.
    Vec3 Place(int vertex) const;
    void WriteFrame(ByteWriter& out, const Frame& frame, float floor, float step, bool table_normals) const;

    int columns_, rows_;
    float cell_size_;
    std::vector<Frame> frames_;
    std::vector<ImportedSkin> skins_;
};

}  // namespace tesmar
