// FONT: a grid of glyphs cut from a bitmap, or a true-type face that D3DX draws.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/bitmap/bmap.h"

namespace tesmar {

/// Bits of a true-type font's `char_width`.
enum FontStyle : int32_t {
    kFontBold = 1,
    kFontItalic = 2,
};

/// The `glyphs_per_row` of a true-type font.
inline constexpr int32_t kTrueTypeFont = -1;

struct FONT {
    int32_t handle;
    FONT* next;
    const char* name;
    int32_t char_width;  ///< pixels; the style bits of a true-type font
    int32_t char_height;
    int32_t char_count;  ///< below 64, the first glyph is that of "0"
    int32_t glyphs_per_row;
    int32_t reserved;
    BMAP glyphs;
    char face[64];
};
static_assert(sizeof(FONT) == 196);
static_assert(offsetof(FONT, char_width) == 12 && offsetof(FONT, glyphs) == 32 && offsetof(FONT, face) == 132);

inline bool Font_IsTrueType(const FONT* font) { return font->glyphs_per_row == kTrueTypeFont; }

/// An empty listed font, in `static_memory` if that is given.
FONT* Font_NewObject(FONT* static_memory, const char* name);

/// A loaded font, or null after an error. With a height of 0 the size is taken from `source`: from the shape of an
/// image file, or from "face#size" followed by the letters b and i. With a height, a width up to 3 is a true-type
/// style.
FONT* Font_Create(const char* source, const char* name = nullptr, int char_width = 0, int char_height = 0);

/// Loads a font whose size fields are set as for `Font_Create`. Returns null, or the text of the error.
const char* Font_Load(FONT* font, const char* source);

/// For a name with "." or "#": the font of that source. For a plain name: the script's font, or null after
/// "Font unknown".
FONT* Font_FindOrLoad(const char* name);

/// The newest font, or null.
FONT* Font_First();

/// Frees the glyph image or the D3DX font.
void Font_Release(FONT* font);

/// Ends a font. Does nothing for null.
void Font_Remove(FONT* font);

/// Listeners are told of each font that `Font_Remove` is about to end, until `Font_FreeAll`.
void Font_AddRemoveListener(void (*listener)(FONT* font));

void Font_FreeAll();

/// The character that a text input shows as its cursor; `font` may be null.
char Font_CursorChar(const FONT* font);

/// Loads `_z4font` and `_z4spr` from the built-in font image.
void Screen_LoadDefaultFont();

/// `_z4font`, whose glyph image also holds the badge; null if it is missing or was removed.
FONT* Font_Default();

/// `_z4spr`, the image of a particle that has none; null if it is missing or was removed.
BMAP* Bmap_DefaultSprite();

}  // namespace tesmar
