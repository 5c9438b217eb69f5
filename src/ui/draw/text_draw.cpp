// Texts are drawn slot by slot, each string below the one before. Scrolling leaves out the rows above offset_y, and
// a limited size_y cuts the block off at the bottom through the viewport.
#include "ui/draw/layer_draw.h"

#include <algorithm>
#include <string>

#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "gfx/device/device.h"
#include "gfx/font/font.h"
#include "gfx/font/true_type.h"
#include "gfx/state/draw_call.h"
#include "gfx/state/viewport.h"
#include "ui/draw/glyphs.h"
#include "ui/text/text.h"

namespace tesmar {
namespace {

// Draws the strings of a TEXT below one another and keeps count of the rows still free. Txt_Draw
// passes over slots that are scrolled out, then LineCount gives each string's height and
// DrawString draws it with its cursor. The count `remaining` links the steps: it places the next
// string and ends the loop. Viewport and wrap width are set before the loop and put back after it,
// so the loop must be left by break, not by return.
constexpr uint32_t kCursorBlinkBit = 0x1000;

/// The lines of a STRING as they will be drawn, measured or counted as the flags ask.
int LineCount(STRING& string, FONT& font, const TEXT& text) {
    // Measured on each call, with the wrap width that Txt_Draw has set beforehand. A height of 60
    // with characters 20 high makes 3 lines.
    if (Font_IsTrueType(&font) && (text.head.flags & TextFlag::WWRAP) && text.size_x != 0) {
        const int height =
            Font_DrawText(string.text ? string.text : "", 0, 0, 0, &font, kTextWordBreak | kTextMeasureOnly);
        string.line_count = std::max(height / std::max(font.char_height, 1), 1);
        // The stored count now holds wrapped lines. Marking the string as modified makes a text
        // that shows it without wrapping count again.
        string.flags |= kStringModified;
    } else if (string.flags & kStringModified) {
        Str_UpdateLineCount(&string);
        string.flags &= ~kStringModified;
    }
    return std::max(string.line_count, 1);
}

/// The text with the blinking cursor of a running text input in its place.
std::string WithCursor(const STRING& string, const FONT& font) {
    // A copy, so the cursor never gets into the string itself. It shows while the blink bit is
    // clear: 4096 counts of total_ticks on, 4096 off.
    std::string shown = string.text ? string.text : "";
    if (string.cursor < 0 || (ev::total_ticks & kCursorBlinkBit)) return shown;
    const auto at = static_cast<size_t>(string.cursor);
    const char cursor = Font_CursorChar(&font);
    // Inside the text the cursor replaces a character, at the end it is added; a position beyond
    // the end shows none.
    if (at < shown.size()) {
        shown[at] = cursor;
    } else if (at == shown.size()) {
        shown += cursor;
    }
    return shown;
}

// Bitmap drawing lowers `remaining` itself. True-type drawing does not, so the full height of the
// lines is taken off here.
void DrawString(FONT& font, STRING& string, int lines, const GlyphRun& run, int& remaining) {
    const std::string shown = WithCursor(string, font);
    if (Font_IsTrueType(&font)) {
        Font_DrawString(&font, shown.c_str(), run);
        remaining -= font.char_height * lines;
    } else {
        Font_DrawString(&font, shown.c_str(), run, &remaining);
    }
}

}  // namespace

void Txt_Draw(TEXT& text) {
    FONT* font = text.font;
    if (!font || !text.slots) return;
    text.size_y = std::max(text.size_y, 0);
    text.offset_y = std::max(text.offset_y, 0);

    const int shown_height = Var_ToInt(text.size_y);
    int remaining = shown_height;
    GlyphRun run = {.flags = 0, .scale_x = Var_ToFloat(text.scale_x), .scale_y = Var_ToFloat(text.scale_y)};
    const uint32_t alpha = Layer_AlphaColour(text.alpha, &text.blue, &run.color, &run.outline_color);
    run.flags = text.head.flags | alpha;
    const int x = Var_ToInt(text.head.pos_x);
    const int y = Var_ToInt(text.head.pos_y);

    const bool limited = text.size_y != kTextUnlimited;
    if (limited) {
        // Queued quads must be drawn before the viewport changes, or they would be cut to the rows
        // of this text.
        D3D_DrawPrimitive();
        const ScreenRect rows = {0, y, Video_Width(), y + shown_height};
        D3D_SetViewportRect(rows.Intersection({0, 0, Video_Width(), Video_Height()}));
    }
    if (Font_IsTrueType(font)) Font_SetWrapWidth(Var_ToInt(text.size_x));

    const int offset = Var_ToInt(text.offset_y);
    int above = 0;
    bool found_first = false;
    for (STRING* string : Txt_Slots(text)) {
        // An invalid or invisible slot takes up no room, so the strings after it move up.
        if (!Ptr_IsValid(string)) continue;
        // A slot may hold a plain character string, whose lines are counted every time.
        const bool is_string = Str_List().Contains(string);
        const char* plain = is_string ? nullptr : reinterpret_cast<const char*>(string);
        if (is_string && (string->flags & kStringInvisible)) continue;
        const int lines = is_string ? LineCount(*string, *font, text) : Str_CountLines(plain);
        const int height = font->char_height * lines;
        if (!found_first) {
            // With heights 20 and 30 and an offset of 35, the first slot is passed over and the
            // second starts with a skip of 15.
            if (above + height <= offset) {
                above += height;
                continue;
            }
            found_first = true;
            run.skip = offset - above;
        } else if (!Font_IsTrueType(font)) {
            // Bitmap text is charged only for rows that were not scrolled out, so later strings
            // need no shift. True-type text is charged in full, so every later string keeps the
            // skip to move up by the same amount.
            run.skip = 0;
        }
        run.x = static_cast<float>(x);
        // The rows used so far are unscaled: with y 50, scale 2 and 30 rows used, the next string
        // starts at 110.
        run.y = y + run.scale_y * static_cast<float>(shown_height - remaining);
        if (is_string) {
            DrawString(*font, *string, lines, run, remaining);
        } else {
            Font_DrawString(font, plain, run, Font_IsTrueType(font) ? nullptr : &remaining);
            if (Font_IsTrueType(font)) remaining -= height;
        }
        if (remaining < (is_string ? 0 : 1)) break;
    }

    // The quads of this text have to go out while its viewport still holds.
    if (limited) {
        D3D_DrawPrimitive();
        D3D_SetViewportScreen();
    }
    if (Font_IsTrueType(font)) Font_SetWrapWidth(0);
}

}  // namespace tesmar
