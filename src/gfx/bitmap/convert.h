// Copying between the textures of bitmaps, and converting them. The bitmaps' pixel buffers are not touched.
#pragma once

namespace tesmar {

struct BMAP;

/// Modes of `Bmap_Convert`. From kConvertFirstFormat on, the mode is the D3DFORMAT to convert to.
enum ConvertMode : int {
    kConvertNormalMap = 0,
    kConvertBumpMap = 1,
    kConvertMipmaps = 2,
    kConvertCubeMap = 3,
    kConvertFirstFormat = 20,
};

/// Converts the texture; `strength` is the height of white in a normal map. A normal, bump or cube map that is made
/// already counts as success.
bool Bmap_Convert(BMAP* bitmap, int mode, float strength = 0);

/// The D3DCUBEMAP_FACES value for a cell of a strip, which holds from the left -X, +Z, +X, -Z, -Y and +Y. Any other
/// cell counts as the last.
int Bmap_CubeFaceOfCell(int cell);

/// A side of 0 stands for the source's: the whole bitmap, or the part that is copied.
struct BlitArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Copies, and scales if the areas differ in size. In a cube map, `to.x` selects the face.
bool Bmap_Blit(BMAP* target, BMAP* source, BlitArea to, BlitArea from);

}  // namespace tesmar
