// The list of fonts and their loader. A true-type font is only a description here; its D3DX font is made on first use.
#include "gfx/font/font.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/path.h"
#include "base/text.h"
#include "core/objects/object.h"
#include "core/state.h"
#include "platform/com_ptr.h"
#include "script/operands/pointers.h"

namespace tesmar {
namespace {

// Creates, finds, loads and ends fonts. Creation puts an object into the list and hands its source
// to the loader, which either cuts an image into a grid of glyphs or notes down a face and its
// style. The shared state also holds borrowed pointers to the default font and sprite, which must
// be cleared when their objects end. Releasing a font frees its graphics resources but keeps it
// listed, while removing it also tells the listeners and clears references to it.
constexpr char kBuiltInImage[] = "tsmfont.pcx";
constexpr ImageCell kSpriteCell = {100, 56, 16, 16};

constexpr int kMaxGlyphs = 256;
constexpr int kDigitGlyphs = 11;
constexpr int kGlyphsPerRow = 32;
constexpr int kDefaultFaceHeight = 12;
constexpr char kBlockCursor = 127;

struct Fonts {
    ObjectList<FONT> list;
    std::vector<void (*)(FONT*)> remove_listeners;
    FONT* default_font = nullptr;
    BMAP* default_sprite = nullptr;
};
Fonts fonts;

void MakeTrueType(FONT* font, std::string_view face) {
    Str_Copy(font->face, face);
    font->glyphs_per_row = kTrueTypeFont;
}

/// "Arial#14bi"
void ParseTrueType(FONT* font, std::string_view source) {
    // For "Arial#14bi" the mark is at 5: the face is "Arial", `atoi` stops at the "b" and gives
    // 14, and both style bits make 3. Without a mark, `substr` takes the whole text as the face.
    const size_t mark = source.rfind('#');
    MakeTrueType(font, source.substr(0, mark));
    font->char_height = kDefaultFaceHeight;
    if (mark == source.npos) return;
    const std::string size = Str_Lower(source.substr(mark + 1));
    font->char_height = std::atoi(size.c_str());
    font->char_width = (size.find('b') != size.npos ? kFontBold : 0) | (size.find('i') != size.npos ? kFontItalic : 0);
}

/// One row of eleven digits, or 32 glyphs a row in eight or four rows. Returns the number of glyphs.
int GuessGlyphSize(FONT* font) {
    const BMAP& image = font->glyphs;
    const bool digits = image.width % kDigitGlyphs == 0;
    const int columns = digits ? kDigitGlyphs : kGlyphsPerRow;
    // An image of 256 x 64 gets eight rows, since 256 / 4 is not above 64, and so glyphs of 8 x 8;
    // one of 256 x 32 gets four rows of the same glyphs. The test for digits comes first, so a
    // width of 352, which both 11 and 32 divide, counts as digits.
    const int rows = digits ? 1 : image.width / 4.0 <= image.height ? 8 : 4;
    font->char_width = image.width / columns;
    font->char_height = image.height / rows;
    font->glyphs_per_row = columns;
    return columns * rows;
}

const char* LoadGlyphs(FONT* font, const char* file) {
    if (const char* error = Bmap_Load(&font->glyphs, file)) return error;
    const BMAP& image = font->glyphs;
    const bool guessed = font->char_height == 0;
    int64_t count = guessed ? GuessGlyphSize(font) : 0;
    // The tests for sizes above 0 must come first, as they keep the remainders from dividing by
    // zero. A guessed size is checked too: a width of 250 gives glyphs 7 wide, which leaves 5
    // pixels over, and the load fails.
    const bool divides = font->char_width > 0 && font->char_height > 0 && image.width % font->char_width == 0 &&
                         image.height % font->char_height == 0;
    if (divides && !guessed) {
        font->glyphs_per_row = image.width / font->char_width;
        // Counted in 64 bits, so that tiny glyphs in a huge image cannot overflow before the limit
        // is checked. An image of 128 x 64 with glyphs of 8 x 16 has 16 a row and 64 in all.
        count = int64_t{font->glyphs_per_row} * (image.height / font->char_height);
    }
    if (!divides || count == 0 || count > kMaxGlyphs) return Bmap_ReportError("Range over/underrun", "font size");
    font->char_count = static_cast<int32_t>(count);
    return nullptr;
}

void ForgetSprite(BMAP* bitmap) {
    if (bitmap == fonts.default_sprite) fonts.default_sprite = nullptr;
}

}  // namespace

FONT* Font_NewObject(FONT* static_memory, const char* name) {
    return Obj_Create(name, ObjectKind::kFont, fonts.list, static_memory);
}

FONT* Font_Create(const char* source, const char* name, int char_width, int char_height) {
    const size_t count_before = fonts.list.Size();
    FONT* font = Font_NewObject(nullptr, name);
    if (!font || (engine_state.options & OPT_COMPILE_ONLY)) return font;
    font->char_width = char_width;
    font->char_height = char_height;
    if (!Font_Load(font, source)) return font;
    // A failed load removes the font only if this call made the list longer. Otherwise the font
    // stays listed with a `char_count` of 0.
    if (fonts.list.Size() > count_before) Font_Remove(font);
    return nullptr;
}

const char* Font_Load(FONT* font, const char* source) {
    // A font that fails to load draws nothing.
    Font_Release(font);
    font->char_count = 0;
    // Any value but `kTrueTypeFont` will do until the loader sets the real one; a font that was
    // true-type before must not pass for one if this load fails.
    font->glyphs_per_row = 1;
    font->glyphs.handle = kUnlistedBmap;
    font->glyphs.name = font->name;
    if (Str_View(source).empty()) return "no name";

    const bool sized = font->char_height != 0;
    // With a height of 16, a width of 8 means glyphs in an image, but a width of 2 means an italic
    // face. With a height of 0, a file extension decides for the image.
    if (sized ? font->char_width > (kFontBold | kFontItalic) : !Path_Ext(source).empty())
        return LoadGlyphs(font, source);
    sized ? MakeTrueType(font, source) : ParseTrueType(font, source);
    return nullptr;
}

FONT* Font_FindOrLoad(const char* name) {
    if (!Bmap_IsFileName(name)) return static_cast<FONT*>(Obj_FindByName(Str_View(name), ObjectKind::kFont, true));
    const std::string object_name = Bmap_NameForFile(name);
    // Looking up the object name first lets repeated requests for one file share a font.
    if (void* loaded = Obj_FindByName(object_name, ObjectKind::kFont)) return static_cast<FONT*>(loaded);
    return Font_Create(name, object_name.empty() ? nullptr : object_name.c_str());
}

FONT* Font_First() { return fonts.list.First(); }

void Font_Release(FONT* font) {
    ReleaseAndClear(font->glyphs.face_font);
    Bmap_FreePixels(&font->glyphs);
}

void Font_Remove(FONT* font) {
    if (!fonts.list.Contains(font)) return;
    if (font == fonts.default_font) fonts.default_font = nullptr;
    // The listeners run while the font is still whole and listed. They must not add a listener,
    // since a growing vector would invalidate this loop.
    for (const auto listener : fonts.remove_listeners) listener(font);
    Syn_ClearRefs(font);
    Font_Release(font);
    fonts.list.Remove(font);
}

void Font_AddRemoveListener(void (*listener)(FONT* font)) {
    if (std::ranges::count(fonts.remove_listeners, listener) == 0) fonts.remove_listeners.push_back(listener);
}

// Listeners are not told of these fonts, and they have to be added again afterwards.
void Font_FreeAll() {
    for (FONT* font : fonts.list) Font_Release(font);
    fonts.list.FreeAll();
    fonts.remove_listeners.clear();
    fonts.default_font = nullptr;
    fonts.default_sprite = nullptr;
}

char Font_CursorChar(const FONT* font) { return font && Font_IsTrueType(font) ? '_' : kBlockCursor; }

void Screen_LoadDefaultFont() {
    fonts.default_font = Font_Create(kBuiltInImage, "_z4font");
    fonts.default_sprite = Bmap_Create(kBuiltInImage, "_z4spr", kSpriteCell);
    // `Font_Remove` clears the default font's pointer itself, but a bitmap is ended elsewhere, so
    // the sprite needs a listener to keep its pointer from dangling.
    Bmap_AddRemoveListener(ForgetSprite);
}

FONT* Font_Default() { return fonts.default_font; }

BMAP* Bmap_DefaultSprite() { return fonts.default_sprite; }

}  // namespace tesmar
