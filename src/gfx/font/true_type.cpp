// D3DX saves and restores the device's states around its text, so the state cache stays true.
#include "gfx/font/true_type.h"

#include <d3dx9.h>

#include "base/text.h"
#include "gfx/font/font.h"
#include "platform/com_ptr.h"

namespace tesmar {
namespace {

// Turns font descriptions into D3DX fonts when text is first drawn or measured with them, and lays
// out the box for that text. Text without a font of its own uses one kept in the static state,
// which is not in the font list and so needs separate handling at device events and on reset. The
// wrap width is shared too: it applies to all text drawn here until it is changed, and it also
// decides what `Font_DrawText` returns.
static_assert(kTextCenter == DT_CENTER && kTextRight == DT_RIGHT && kTextWordBreak == DT_WORDBREAK &&
              kTextMeasureOnly == DT_CALCRECT);

struct TrueTypeState {
    FONT text_font = {.char_width = kFontBold, .char_height = 20, .glyphs_per_row = kTrueTypeFont, .face = "Arial"};
    int wrap_width = 0;
};
TrueTypeState state;

/// The font's D3DX font, made if need be; null if that fails.
ID3DXFont* Font_CreateD3DX(FONT* font) {
    // An existing font is returned without asking for video; if there is neither, the result is
    // null and a later call tries again.
    if (font->glyphs.face_font || !D3D_EnsureVideo()) return font->glyphs.face_font;
    D3DXFONT_DESCA description = {
        .Height = font->char_height,
        .Weight = (font->char_width & kFontBold) ? UINT{FW_BOLD} : UINT{FW_DONTCARE},
        .MipLevels = 1,
        .Italic = (font->char_width & kFontItalic) != 0,
        .CharSet = DEFAULT_CHARSET,
        .Quality = ANTIALIASED_QUALITY,
    };
    Str_Copy(description.FaceName, Str_Field(font->face));
    if (FAILED(D3DXCreateFontIndirectA(D3D_GetDevice(), &description, &font->glyphs.face_font))) {
        font->glyphs.face_font = nullptr;
    }
    return font->glyphs.face_font;
}

// At x = 300 with a wrap width of 200, the box spans 300 to 500, centred text gets 200 to 400, and
// right-aligned text 100 to 300. Centred text without a wrap width gets a box that reaches equally
// far to both sides of x, even past the screen, so that its middle stays at x.
RECT TextBox(int x, int y, uint32_t format) {
    RECT box = {x, y, state.wrap_width ? x + state.wrap_width : Video_Width() - 1, Video_Height() - 1};
    if (format & kTextCenter) {
        const LONG half = state.wrap_width ? state.wrap_width / 2 : box.right;
        box.left = x - half;
        box.right = x + half;
    } else if (format & kTextRight) {
        box.left = state.wrap_width ? x - state.wrap_width : 0;
        box.right = x;
    }
    return box;
}

void TellFont(FONT* font, DeviceEvent event) {
    ID3DXFont*& face = font->glyphs.face_font;
    if (!face) return;
    switch (event) {
        // D3DX fonts hold resources that would make a device reset fail, so they must let go of
        // them before it and may take them back only after it.
        case DeviceEvent::Lost: face->OnLostDevice(); break;
        case DeviceEvent::Reset: face->OnResetDevice(); break;
        case DeviceEvent::Destroyed: ReleaseAndClear(face); break;
    }
}

}  // namespace

int Font_DrawText(const char* text, int x, int y, uint32_t color, FONT* font, uint32_t format) {
    ID3DXFont* face = Font_CreateD3DX(font ? font : &state.text_font);
    if (!face || !text || (!(format & kTextMeasureOnly) && !D3D_BeginScene())) return 0;
    RECT box = TextBox(x, y, format);
    if (*text) {
        face->DrawTextA(nullptr, text, -1, &box, format, color);
    } else if (format & kTextMeasureOnly) {
        // Empty text is not passed to D3DX, so its box is shrunk to a point here: the result is x,
        // or a height of 0 with a wrap width.
        box = {x, y, x, y};
    }
    return state.wrap_width ? box.bottom - box.top : box.right;
}

bool Font_SetTextMode(const char* face, int height, int style) {
    FONT& font = state.text_font;
    if (Str_Field(font.face) != Str_View(face) || font.char_height != height || font.char_width != style) {
        // `Font_CreateD3DX` hands back a font that exists, so the old one must go before a new
        // description can take effect. Choosing the same mode again keeps it.
        Font_Release(&font);
        Str_Copy(font.face, Str_View(face));
        font.char_height = height;
        font.char_width = style;
    }
    return Font_CreateD3DX(&font) != nullptr;
}

void Font_SetWrapWidth(int width) { state.wrap_width = width; }

void Font_DeviceEvent(DeviceEvent event) {
    for (FONT* font = Font_First(); font; font = font->next) TellFont(font, event);
    TellFont(&state.text_font, event);
}

void Font_ResetTrueType() {
    // Resetting the state first would lose the pointer to the D3DX font without releasing it.
    Font_Release(&state.text_font);
    state = {};
}

}  // namespace tesmar
