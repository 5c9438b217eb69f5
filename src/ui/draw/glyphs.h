// Strings drawn with a FONT: glyph by glyph from a bitmap font, or through D3DX for a true-type one.
#pragma once

#include <cstdint>

#include "base/var.h"

namespace tesmar {

struct FONT;

/// Where and how a string is drawn.
struct GlyphRun {
    float x = 0, y = 0;                   ///< pixels
    uint32_t flags = 0;                   ///< text flags, with the alpha in the top byte
    uint32_t color = 0xFFFFFFFF;          ///< ARGB, used for bitmap glyphs with the LIGHT flag and for true-type text
    uint32_t outline_color = 0xFF000000;  ///< ARGB of outlines and shadows
    float scale_x = 1, scale_y = 1;
    int skip = 0;  ///< pixel rows of the text to leave out at the top
};

/// Draws the text. `remaining`, if given, counts the pixel rows still free below; the drawing stops where it runs
/// out, and it is reduced by what was drawn.
void Font_DrawString(FONT* font, const char* text, const GlyphRun& run, int* remaining = nullptr);

/// The colour word for an alpha in percent and a colour of three `var`s, blue first; `outline` gets that of the
/// outline, whose alpha `text_outline` gives in percent of this one. Returns the alpha in the top byte.
uint32_t Layer_AlphaColour(var alpha, const var* blue_green_red, uint32_t* color, uint32_t* outline);

}  // namespace tesmar
