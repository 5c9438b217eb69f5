// Pens, brushes and fonts are made for one painting and not kept: the start window is painted too rarely to matter.
#include "app/window/drawing.h"

namespace tesmar {
namespace {

/// One pixel of a frame's thickness, as system colours.
struct Ring {
    // A light top left with a dark bottom right makes a ring look raised, and the reverse makes it
    // look sunken.
    int top_left, bottom_right;
};

constexpr Ring kShadow{COLOR_3DSHADOW, COLOR_3DSHADOW};
constexpr Ring kFace{COLOR_3DFACE, COLOR_3DFACE};
constexpr Ring kUp{COLOR_3DHIGHLIGHT, COLOR_3DSHADOW};
constexpr Ring kDown{COLOR_3DSHADOW, COLOR_3DHIGHLIGHT};

/// From the outside in.
std::vector<Ring> RingsOf(WdfFrameKind kind) {
    // The number of rings is the thickness in pixels: three for a groove, four for a sunken or
    // raised frame, one for any other kind.
    switch (kind) {
        case WdfFrameKind::kGroove: return {kUp, kFace, kDown};
        case WdfFrameKind::kSunken: return {kFace, kDown, kFace, kFace};
        case WdfFrameKind::kRaised: return {kFace, kUp, kFace, kFace};
        default: return {kShadow};
    }
}

COLORREF ColorOr(uint32_t color, int system_color) {
    return color == kWdfDefaultColor ? GetSysColor(system_color) : color;
}

// Moves an area given relative to the page to where the page lies; right and bottom are exclusive,
// as GDI expects.
RECT Placed(const WdfRect& area, POINT origin) {
    const int left = origin.x + area.x;
    const int top = origin.y + area.y;
    return {left, top, left + area.width, top + area.height};
}

/// Repeats an image from the top left corner of `area`, leaving out the copies that miss `visible`.
void TileImage(HDC context, const WdfImage& image, const RECT& area, const RECT& visible) {
    RECT part;
    if (!IntersectRect(&part, &area, &visible)) return;
    // IntersectClipRect can only shrink the clip region, so the old one is saved here and restored
    // after the loops.
    const int unclipped = SaveDC(context);
    IntersectClipRect(context, part.left, part.top, part.right, part.bottom);
    // Starts at the last tile edge at or before the visible part, so the pattern stays aligned
    // with the area however little is repainted. With area.top 10, part.top 25 and height 8, 15 %
    // 8 is 7 and y starts at 18. The image's width and height must be positive, or the loops could
    // not advance.
    for (int y = part.top - (part.top - area.top) % image.height; y < part.bottom; y += image.height) {
        for (int x = part.left - (part.left - area.left) % image.width; x < part.right; x += image.width) {
            Image_Draw(context, image, x, y);
        }
    }
    RestoreDC(context, unclipped);
}

}  // namespace

TextStyle::TextStyle(HDC context, std::string_view face, COLORREF color) : context_(context) {
    constexpr int kPoints = 8;
    constexpr int kPointsPerInch = 72;
    if (!face.empty()) {
        // A negative height asks for the height of the characters rather than of their cells. At
        // 96 pixels per inch, 8 points give 8 * 96 / 72, rounded to 11.
        LOGFONTA font{.lfHeight = -MulDiv(kPoints, GetDeviceCaps(context, LOGPIXELSY), kPointsPerInch),
                      .lfWeight = FW_NORMAL};
        // The structure starts zeroed and one byte is held back, so a name that is cut short still
        // ends in a null.
        face.copy(font.lfFaceName, LF_FACESIZE - 1);
        font_.reset(CreateFontIndirectA(&font));
    }
    // The former font is kept for the destructor, which selects it again before font_ is deleted;
    // a font must not be deleted while a context uses it.
    previous_font_ = SelectObject(context, font_ ? font_.get() : GetStockObject(SYSTEM_FONT));
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, color);
}

void Rect_Fill(HDC context, const RECT& area, COLORREF color) {
    // The stock DC brush takes its colour from the context, so there is no brush to create or
    // delete.
    SetDCBrushColor(context, color);
    FillRect(context, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Frame_Draw(HDC context, WdfFrameKind kind, RECT area) {
    for (Ring ring : RingsOf(kind)) {
        // An area too small for all the rings gets only the outer ones.
        if (IsRectEmpty(&area)) return;
        const auto [left, top, right, bottom] = area;
        Rect_Fill(context, {left, top, right, top + 1}, GetSysColor(ring.top_left));
        Rect_Fill(context, {left, top, left + 1, bottom}, GetSysColor(ring.top_left));
        // Drawn after the top and left edges, so the top right and bottom left corners take this
        // colour.
        Rect_Fill(context, {left, bottom - 1, right, bottom}, GetSysColor(ring.bottom_right));
        Rect_Fill(context, {right - 1, top, right, bottom}, GetSysColor(ring.bottom_right));
        InflateRect(&area, -1, -1);
    }
}

void Image_Draw(HDC context, const WdfImage& image, int x, int y) {
    SetStretchBltMode(context, COLORONCOLOR);
    StretchDIBits(context, x, y, image.width, image.height, 0, 0, image.width, image.height, image.bits.data(),
                  reinterpret_cast<const BITMAPINFO*>(image.info.data()), DIB_RGB_COLORS, SRCCOPY);
}

void StartWin_Paint(HDC context, const RECT& area, const PlacedPage& placed) {
    const WdfPage& page = *placed.page;
    const POINT origin = placed.origin;
    // Each layer covers the ones before it: colour, background image, tiled images, frames, then
    // text. Only the first three are limited to `area`; frames and text are drawn whole.
    Rect_Fill(context, area, ColorOr(page.background_color, COLOR_3DFACE));
    if (page.background) TileImage(context, *page.background, Placed({0, 0, page.width, page.height}, origin), area);
    for (const WdfTiledImage& tiled : page.images) TileImage(context, tiled.image, Placed(tiled.area, origin), area);
    for (const WdfFrame& frame : page.frames) Frame_Draw(context, frame.kind, Placed(frame.area, origin));

    const TextStyle style(context, page.font, ColorOr(page.text_color, COLOR_WINDOWTEXT));
    for (const WdfTextLine& line : page.text_lines) {
        TextOutA(context, origin.x + line.x, origin.y + line.y, line.text.data(), line.text.size());
    }
}

}  // namespace tesmar
