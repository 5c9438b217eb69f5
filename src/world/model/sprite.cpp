// Sprites: an image, or a strip of frames side by side, shown as a flat picture of one unit to the pixel.
#include <cstdlib>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/image_file.h"
#include "gfx/bitmap/texture.h"
#include "world/model/model_import.h"
#include "world/model/model_memory.h"

namespace tesmar {
namespace {

// Takes the number of frames from the digits after a plus sign in the file name, so "walk+4.tga"
// has 4 and a name without a usable number has 1. Model_LoadSprite checks that the image divides
// evenly, and CutFrame makes one bitmap of each column from left to right. The record gets its
// sprite, flags and box only after all frames are cut, so an abort on the way leaves those fields
// as they were.
int FrameCountOf(const char* name) {
    const char* const plus = std::strchr(name, '+');
    return plus ? std::max(1L, std::strtol(plus + 1, nullptr, 10)) : 1;
}

BMAP* CutFrame(const ModelRecord& model, const Image& image, int left, int width, uint32_t flags) {
    if (width == image.width) return Model_AddBitmap(model, width, image.height, image.format, flags, image.pixels);

    // The bytes of a file image are not plain rows that could be cut, so an empty frame is made
    // and Bmap_LoadImage fills it from column `left` on.
    if (flags & kBmapFileImage) {
        BMAP* const frame = Model_AddBitmap(model, width, image.height, 0, flags & ~kBmapFileImage, {});
        if (frame) Bmap_LoadImage(frame, image.pixels, left);
        return frame;
    }
    // The format serves as the number of bytes per pixel. For 4 frames in an image 256 wide with 2
    // bytes per pixel, a frame's row has 128 bytes, the source advances by 512, and frame 1 starts
    // at byte 128.
    const size_t row_size = width * image.format;
    BMAP* const frame = Model_AddBitmap(model, width, image.height, image.format, flags, {}, row_size * image.height);
    if (frame) {
        Mem_CopyRows(frame->pixels, image.pixels.data() + left * image.format, row_size, image.height,
                     image.width * image.format);
    }
    return frame;
}

}  // namespace

bool Model_LoadSprite(ModelRecord& model, const Image& image) {
    const int count = FrameCountOf(model.file_name);
    // The remainder of a width of 0 is 0 as well, so it takes the first test to refuse an empty
    // image. A width of 100 with 3 frames fails the second.
    if (image.width < count || image.width % count != 0) {
        Err_Raise(kErrBadSize, model.file_name);
        return false;
    }
    const int width = image.width / count;
    uint32_t flags = image.flags & (kBmapAlpha | kBmapFileImage);
    if (count > 1) flags |= kBmapSkyFrame;
    if (ev::mip_sprites) flags |= kBmapMipmaps;

    SpriteData* const sprite = Model_AllocArray<SpriteData>(model, 1).data();
    if (!sprite) return false;
    sprite->frames = Model_AllocArray<BMAP*>(model, count);
    // Runs over the size of the array and not over `count`, so it does nothing if the allocation
    // came back empty.
    for (size_t i = 0; i < sprite->frames.size(); ++i)
        sprite->frames[i] = CutFrame(model, image, i * width, width, flags);
    if (Engine_Aborting()) return false;

    model.sprite = sprite;
    model.flags |= flags & kBmapAlpha ? kModelSprite | kModelTranslucent : kModelSprite;
    model.frame_count = count;
    // The width also serves as the depth, so the picture stays within the box when it turns about
    // the vertical axis. A frame of 64 by 128 reaches from (-32, -32, -64) to (32, 32, 64).
    model.box.max = Vec3{float(width), float(width), float(image.height)} / 2;
    model.box.min = -model.box.max;
    return true;
}

}  // namespace tesmar
