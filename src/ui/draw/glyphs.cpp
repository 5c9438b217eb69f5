// A bitmap font is a grid of equal cells; each character is one quad, and all but the first reuse the state of the
// first. True-type text goes to D3DX, which draws through a sprite of its own, so queued quads go first.
#include "ui/draw/glyphs.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/objects/engine_vars.h"
#include "gfx/device/device.h"
#include "gfx/draw/quad.h"
#include "gfx/font/font.h"
#include "gfx/font/true_type.h"
#include "gfx/state/draw_call.h"
#include "gfx/state/viewport.h"
#include "ui/text/text.h"

namespace tesmar {
namespace {

// Draws one string in a FONT and works out its colour words. Font_DrawString sends true-type text
// to DrawTrueType and other text to DrawBitmapGlyphs, which alone uses the caller's row count. The
// alpha from Layer_AlphaColour goes into the top byte of the run's flags, so that call comes
// before the drawing. Bitmap glyphs are laid out in unscaled pixels, and scale and position are
// applied last.
constexpr uint32_t kOwnAlpha = 0x10;

// The two flags add up: a cell 8 wide advances by 7 when condensed, by 6 when narrow and by 5 with
// both.
int Advance(const FONT& font, uint32_t flags) {
    int advance = font.char_width;
    if (flags & TextFlag::CONDENSED) advance -= 1;
    if (flags & TextFlag::NARROW) advance -= 2;
    return advance;
}

int LineLength(std::string_view text) { return static_cast<int>(text.substr(0, text.find('\n')).size()); }

// The half advance is cut to whole pixels before it is multiplied: 5 characters of advance 7 start
// at -15. Centring wins if both flags are set.
int LineStart(int characters, int advance, uint32_t flags) {
    if (flags & TextFlag::CENTER_X) return -(characters * (advance / 2));
    if (flags & TextFlag::ARIGHT) return -(characters * advance);
    return 0;
}

void DrawBitmapGlyphs(FONT& font, const char* text, const GlyphRun& run, int* remaining) {
    const int height = std::max(font.char_height, 1);
    int skip = run.skip;
    std::string_view rest = text;
    // Whole lines are dropped, even one that is only partly hidden. Height 10 and skip 25 go 15,
    // 5, -5: three lines are gone and the fourth starts 5 rows down. A skip still above zero means
    // that the text ran out of lines.
    while (skip > 0) {
        const size_t line_end = rest.find('\n');
        if (line_end == std::string_view::npos) break;
        rest.remove_prefix(line_end + 1);
        skip -= height;
    }
    // Charges the gap above the first line and the line itself before it is drawn: 15 rows for a
    // skip of -5 and height 10. A last line that is partly hidden is charged for its visible rows
    // but not drawn.
    if (remaining) {
        *remaining += skip - height;
        if (skip > 0 || *remaining < 0) return;
    }

    const int advance = Advance(font, run.flags);
    const int lines = static_cast<int>(std::count(rest.begin(), rest.end(), '\n')) + 1;
    const int centring = run.flags & TextFlag::CENTER_Y ? -(lines * (height / 2)) : 0;
    int offset_y = centring - skip;
    int offset_x = LineStart(LineLength(rest), advance, run.flags);
    // At least 1, since the glyph index is divided by it.
    const int per_row = std::max(font.glyphs_per_row, 1);
    // A font of fewer than 64 characters starts at the digit zero, so '7' is its cell 7; a larger
    // one is indexed by the character code.
    const int first_code = font.char_count < 64 ? '0' : 0;
    const int screen_width = Video_Width(), screen_height = Video_Height();
    bool first = true;

    for (size_t i = 0; i < rest.size(); ++i) {
        const auto code = static_cast<unsigned char>(rest[i]);
        if (code == '\n') {
            if (remaining && (*remaining -= height) < 1) return;
            offset_y += height;
            offset_x = LineStart(LineLength(rest.substr(i + 1)), advance, run.flags);
            continue;
        }
        const int index = code - first_code;
        const int x = Int_Truncate(offset_x * run.scale_x + run.x);
        const int y = Int_Truncate(offset_y * run.scale_y + run.y);
        // Moved on before the checks below, so that a glyph off the screen or not in the font
        // still takes up its width.
        offset_x += advance;
        if (x + advance <= 0 || y + height < 1 || x >= screen_width || y >= screen_height) continue;
        if (index < 0 || index >= font.char_count) continue;
        Quad quad = {
            .x = static_cast<float>(x),
            .y = static_cast<float>(y),
            .bitmap = &font.glyphs,
            .source = {font.char_width * (index % per_row), height * (index / per_row), font.char_width, height},
            .flags = first ? run.flags | kQuadOverlay : kQuadSameState,
            .scale_x = run.scale_x,
            .scale_y = run.scale_y,
            .color = run.flags & TextFlag::LIGHT ? run.color & 0xFFFFFF : 0xFFFFFF};
        Draw_Quad(quad);
        // Cleared only after a quad was drawn, since the later ones do not carry the run's flags
        // and need one before them that did.
        first = false;
    }
}

void DrawTrueType(FONT& font, const char* text, const GlyphRun& run) {
    D3D_DrawPrimitive();
    const int y = Int_Truncate(run.y - run.skip * run.scale_y);
    const int x = Int_Truncate(run.x);
    uint32_t format = 0;
    if (run.flags & TextFlag::CENTER_X) format |= kTextCenter;
    if (run.flags & TextFlag::ARIGHT) format |= kTextRight;
    if (run.flags & TextFlag::WWRAP) format |= kTextWordBreak;
    // 1 pixel at a character height of 50, 2 at 150.
    const int step = Int_Truncate(font.char_height * 0.01 + 1);
    if (run.flags & TextFlag::OUTLINE) {
        Font_DrawText(text, x - step, y - step, run.outline_color, &font, format);
        Font_DrawText(text, x + step, y - step, run.outline_color, &font, format);
        Font_DrawText(text, x - step, y + step, run.outline_color, &font, format);
    }
    // The lower right copy serves both flags: alone it is the shadow, with the three above it
    // completes the outline. The text comes last, over all copies.
    if (run.flags & (TextFlag::SHADOW | TextFlag::OUTLINE))
        Font_DrawText(text, x + step, y + step, run.outline_color, &font, format);
    const bool blended = run.flags & (TextFlag::TRANSLUCENT | kOwnAlpha);
    Font_DrawText(text, x, y, blended ? run.color : run.color | 0xFF000000, &font, format);
}

}  // namespace

// For true-type text `remaining` is left as it is, and the caller must take off the rows. An empty
// bitmap string still costs one line.
void Font_DrawString(FONT* font, const char* text, const GlyphRun& run, int* remaining) {
    if (!font || !text) return;
    if (Font_IsTrueType(font)) {
        DrawTrueType(*font, text, run);
    } else {
        DrawBitmapGlyphs(*font, text, run, remaining);
    }
}

uint32_t Layer_AlphaColour(var alpha, const var* blue_green_red, uint32_t* color, uint32_t* outline) {
    // A var counts 1024 to the unit, so 100 percent is 102400, which gives 261100 here and 254
    // after the second shift. In 32 bits the product would overflow above some 800 percent.
    const int64_t scaled = (int64_t{std::max(alpha, 0)} * 2611 + 512) >> 10;
    const uint32_t alpha_byte = static_cast<uint32_t>(std::min<int64_t>(scaled >> 10, 255));
    if (color) {
        const COLOR rgb = {blue_green_red[0], blue_green_red[1], blue_green_red[2]};
        *color = Color_ToRgb(rgb) | alpha_byte << 24;
    }
    if (outline) {
        // The factor is 1 / 102400 and turns a percentage in var units into a fraction: 50 percent
        // of an alpha byte of 254 is 127. The colour bits stay 0, which is black.
        const double outline_alpha = std::trunc(ev::text_outline * 0.000009765625 * alpha_byte);
        *outline = static_cast<uint32_t>(std::clamp(outline_alpha, 0.0, 255.0)) << 24;
    }
    return alpha_byte << 24;
}

}  // namespace tesmar
