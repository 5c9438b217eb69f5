// The list of bitmaps and their loader. The last decoded image is kept, so that the bitmaps cut from one file (a font
// and a sprite, the states of a button) decode it once.
#include "gfx/bitmap/bmap.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "base/text.h"
#include "core/diag/script_errors.h"
#include "core/files/files.h"
#include "core/objects/object.h"
#include "core/state.h"
#include "formats/image/pixel.h"
#include "gfx/bitmap/capture.h"
#include "gfx/bitmap/image_file.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/cursor.h"
#include "gfx/device/device.h"
#include "script/definitions/definition_loop.h"
#include "script/operands/pointers.h"

namespace tesmar {
namespace {

// Keeps the listed bitmaps and fills them, either blank or with pixels from an image file.
// Bmap_Load gets the image from CachedImage and either moves it whole into the bitmap or copies a
// cell out of it; TakeImage then hands the pixel block over. Bmap_FreePixels empties a record,
// while Bmap_Remove also clears references to it and takes it off the list. The list, the remove
// listeners and the one cached image live in `bitmaps`, and Bmap_FreeAll clears them.
constexpr size_t kMaxObjectName = 63;
constexpr uint32_t kPixelFlags =
    kBmapStoredMipsMask | kBmapStoredMips | kBmapAlpha | kBmapCaptured | kBmapSurface | kBmapFileImage;

struct Bitmaps {
    ObjectList<BMAP> list;
    std::vector<void (*)(BMAP*)> remove_listeners;
    std::string cached_name;
    std::optional<Image> cached_image;
};
Bitmaps bitmaps;

/// Takes a decimal number, or 0 if there is none, and the one character that separates it from the next.
int TakeNumber(std::string_view& text) {
    int number = 0;
    const char* end = std::from_chars(text.data(), text.data() + text.size(), number).ptr;
    // From "256x128" this returns 256 and leaves "128". One character is dropped even where no
    // digits were found, and min keeps an exhausted text from being cut past its end.
    text.remove_prefix(std::min<size_t>(end - text.data() + 1, text.size()));
    return number;
}

void MakeBlank(BMAP* bitmap, int width, int height, int format) {
    Bmap_FreePixels(bitmap);
    bitmap->width = std::max(width, 0);
    bitmap->height = std::max(height, 0);
    bitmap->format = format;
    bitmap->flags = kBmapBlank | kBmapScript | (format == 4 ? kBmapAlpha : 0u);
}

/// "256x128x565". Without a height the bitmap is square, and without a format it has 32 bits.
void MakeBlank(BMAP* bitmap, std::string_view size) {
    const int width = TakeNumber(size);
    const int height = size.empty() ? width : TakeNumber(size);
    // What is left of the text shows which parts were given: "256" leaves nothing after the width,
    // so the height is 256 too and the format 4 bytes, while "256x128x565" gets 2 bytes.
    MakeBlank(bitmap, width, height, size.empty() ? 4 : Bmap_BytesForFormat(TakeNumber(size)));
}

// The result points into the cache and is good only until the next load or Bmap_DropImageCache. A
// failed load leaves no image behind, so the next call tries the file again.
const Image* CachedImage(const std::string& file) {
    if (bitmaps.cached_image && Str_EqualNoCase(file, bitmaps.cached_name)) {
        // A script may change the contents of a registered buffer at any time.
        const auto location = File_Locate(file);
        if (location && location->source != FileLocation::Source::kBuffer) return &*bitmaps.cached_image;
    }
    Bmap_DropImageCache();
    bitmaps.cached_image = Image_LoadFile(file.c_str());
    bitmaps.cached_name = file;
    return bitmaps.cached_image ? &*bitmaps.cached_image : nullptr;
}

bool Contains(const Image& image, const ImageCell& cell) {
    // Subtracting avoids the sum of x and width, which could overflow. At x 200 in an image 256
    // wide, width 56 fits and 57 does not.
    return cell.x >= 0 && cell.y >= 0 && cell.width > 0 && cell.height > 0 && cell.width <= image.width - cell.x &&
           cell.height <= image.height - cell.y;
}

// The cell must have passed Contains. With x 10 and y 2 in an image 256 wide with 4 bytes per
// pixel, the copy starts at byte (2 * 256 + 10) * 4 = 2088.
Image Cut(const Image& image, const ImageCell& cell) {
    const size_t row_bytes = cell.width * image.format;
    Image part = {cell.width, cell.height, image.format, image.flags, ImagePixels(row_bytes * cell.height)};
    Mem_CopyRows(part.pixels.data(), &image.pixels[(cell.y * image.width + cell.x) * image.format], row_bytes,
                 cell.height, image.width * image.format);
    return part;
}

/// The bitmap becomes the owner of the image's block.
void TakeImage(BMAP* bitmap, Image image) {
    Bmap_FreePixels(bitmap);
    bitmap->flags = kBmapScript;
    bitmap->width = image.width;
    bitmap->height = image.height;
    // The empty span leaves `pixels` null, so the block has to be handed over after this call.
    // Bmap_FreePixels is needed above because this call does not release the texture.
    Bmap_ReplacePixels(bitmap, {}, image.format, image.flags);
    bitmap->pixels = image.pixels.Release();
}

bool CompileOnly() { return engine_state.options & OPT_COMPILE_ONLY; }

}  // namespace

const char* Bmap_ReportError(const char* title, std::string_view text) {
    script_errors.display = true;
    Err_Script(title, text);
    return title;
}

void Bmap_Init(BMAP* bitmap, int width, int height, int format, uint8_t* pixels, uint32_t flags) {
    bitmap->handle = kUnlistedBmap;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->format = format;
    bitmap->pixels = pixels;
    bitmap->flags = flags;
}

BMAP* Bmap_Create(const char* file, const char* name, ImageCell cell) {
    BMAP* bitmap = Obj_Create(name, ObjectKind::kBmap, bitmaps.list);
    // A width above 0 means that Obj_Create returned a bitmap already filled under this name; it
    // is returned as it is, and `file` and `cell` are not looked at.
    if (!bitmap || CompileOnly() || bitmap->width > 0) return bitmap;
    if (Bmap_Load(bitmap, file, cell)) {
        Bmap_Remove(bitmap);
        return nullptr;
    }
    Status_CountObject();
    return bitmap;
}

BMAP* Bmap_CreateBlank(int width, int height, int format, const char* name, BMAP* static_memory) {
    BMAP* bitmap = Obj_Create(name, ObjectKind::kBmap, bitmaps.list, static_memory);
    if (!bitmap || CompileOnly()) return bitmap;
    MakeBlank(bitmap, width, height, format);
    Status_CountObject();
    return bitmap;
}

const char* Bmap_Load(BMAP* bitmap, const char* source, ImageCell cell) {
    if (!bitmap || Str_View(source).empty()) return Bmap_ReportError("Bad or missing WDL parameter");
    const std::string_view text = source;
    const size_t mark = text.find('#');
    if (mark == 0) {
        MakeBlank(bitmap, text.substr(1));
        return nullptr;
    }
    if (mark != text.npos) {
        std::string_view numbers = text.substr(mark + 1);
        // Braces evaluate the calls from left to right, which the order x, y, width, height
        // depends on. "font.pcx#0#32#16#16" gives the cell 0, 32, 16, 16 in place of the argument;
        // numbers left out become 0.
        cell = {TakeNumber(numbers), TakeNumber(numbers), TakeNumber(numbers), TakeNumber(numbers)};
    }

    const std::string file(text.substr(0, mark));
    const Image* image = CachedImage(file);
    if (!image) return Bmap_ReportError("Can't open", file);
    if ((image->flags & kBmapFileImage) || cell.width == 0 || cell.height == 0) {
        // The whole image moves into the bitmap, and the next bitmap of this file reads it again.
        TakeImage(bitmap, std::move(*bitmaps.cached_image));
        // After the move the cache still holds an Image, but a moved-from one. Left there, it
        // would be returned by CachedImage for the next bitmap of this file.
        Bmap_DropImageCache();
    } else if (Contains(*image, cell)) {
        TakeImage(bitmap, Cut(*image, cell));
    } else {
        return Bmap_ReportError("Range over/underrun", file);
    }
    return nullptr;
}

bool Bmap_IsFileName(const char* name) { return Str_View(name).find_first_of(".#") != std::string_view::npos; }

std::string Bmap_NameForFile(std::string_view file) {
    if (file.size() > kMaxObjectName) return {};
    std::string name(file);
    for (char& c : name) {
        if (!Char_IsLetter(c) && !Char_IsDigit(c) && c != '_') c = c == '.' || c == '#' ? '_' : '+';
    }
    return name;
}

BMAP* Bmap_FindOrLoad(const char* name) {
    if (!Bmap_IsFileName(name)) return static_cast<BMAP*>(Obj_FindByName(Str_View(name), ObjectKind::kBmap, true));
    const std::string object_name = Bmap_NameForFile(name);
    BMAP* bitmap = Bmap_Create(name, object_name.empty() ? nullptr : object_name.c_str());
    if (bitmap) ++bitmap->references;
    return bitmap;
}

void Bmap_Release(BMAP* bitmap) {
    // Bmap_FindOrLoad counts only requests by file name. The test for a count above 0 leaves a
    // bitmap without such requests alone, and two requests for one file take two releases.
    if (bitmap && bitmap->references > 0 && --bitmap->references == 0) Bmap_Remove(bitmap);
}

BMAP* Bmap_FromHandle(int32_t handle) { return handle > 0 ? bitmaps.list.ForIndex(handle) : nullptr; }

BMAP* Bmap_First() { return bitmaps.list.First(); }

void Bmap_FreePixels(BMAP* bitmap) {
    if (!bitmap) return;
    Screen_CancelCapture(bitmap);
    Tex_Release(bitmap);
    if (Mem_IsBlock(bitmap->pixels)) Mem_Free(bitmap->pixels);
    bitmap->pixels = nullptr;
}

void Bmap_ReplacePixels(BMAP* bitmap, std::span<const uint8_t> pixels, int format, uint32_t flags) {
    // The old block is freed before the copy, so `pixels` must not point into it. Width and height
    // are left to the caller.
    if (Mem_IsBlock(bitmap->pixels)) Mem_Free(bitmap->pixels);
    bitmap->pixels = pixels.empty() ? nullptr : static_cast<uint8_t*>(Mem_Alloc(pixels.size(), "BM1"));
    if (bitmap->pixels) std::memcpy(bitmap->pixels, pixels.data(), pixels.size());
    bitmap->format = format;
    bitmap->row_length = 0;
    bitmap->flags = (bitmap->flags & ~kPixelFlags) | flags;
}

void Bmap_Remove(BMAP* bitmap) {
    if (!bitmaps.list.Contains(bitmap)) return;
    // Listeners run while the bitmap is still whole and listed. They must not add listeners, since
    // growing the vector would invalidate this loop.
    for (const auto listener : bitmaps.remove_listeners) listener(bitmap);
    Syn_ClearRefs(bitmap);
    Bmap_FreePixels(bitmap);
    bitmaps.list.Remove(bitmap);
}

void Bmap_AddRemoveListener(void (*listener)(BMAP* bitmap)) {
    if (std::ranges::count(bitmaps.remove_listeners, listener) == 0) bitmaps.remove_listeners.push_back(listener);
}

BMAP* Bmap_ScreenSized(BMAP* bitmap) {
    if (bitmap && bitmap->width >= Video_Width() && bitmap->height >= Video_Height()) return bitmap;
    Bmap_Remove(bitmap);
    return Bmap_CreateBlank(Video_Width(), Video_Height(), 4);
}

int Bmap_BytesForFormat(int code) {
    switch (code) {
        case 8:
        case 16:
        case 24:
        case 32: return code / 8;
        case kPixel565:
        case kPixel1555:
        case kPixel4444: return 2;
        case kPixel888: return 3;
        case kPixel8888: return 4;
        case kPixelFourHalves: return 8;
        case kPixelFourFloats: return 16;
        // The single-channel floats get the markers 12 and 14, not their 2 and 4 bytes, because
        // those numbers already stand for colour layouts.
        case kPixelHalf: return kBmapFormatHalf;
        case kPixelFloat: return kBmapFormatFloat;
        default: return 0;
    }
}

// The name stays behind; CachedImage compares it only while an image is present.
void Bmap_DropImageCache() { bitmaps.cached_image.reset(); }

void Bmap_FreeAll() {
    Cursor_SetPointerBitmap(nullptr);
    // This goes past Bmap_Remove, so the listeners are not told. Pixels and textures are released
    // in a pass of their own while the records still exist.
    for (BMAP* bitmap : bitmaps.list) Bmap_FreePixels(bitmap);
    bitmaps.list.FreeAll();
    bitmaps.remove_listeners.clear();
    Bmap_DropImageCache();
}

}  // namespace tesmar
