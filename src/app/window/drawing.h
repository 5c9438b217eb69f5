// GDI drawing for the start window and its controls.
#pragma once

#include <windows.h>

#include "formats/start_window/wdf.h"
#include "platform/handles.h"

namespace tesmar {

template <class Handle>
using GdiObject = Owned<Handle, DeleteObject>;

/// A page, and where its top left corner lies in the main window.
struct PlacedPage {
    const WdfPage* page = nullptr;
    POINT origin{};
};

/// While it lives, a context draws text transparently in a colour and an 8-point font. No face means the system font.
class TextStyle {
public:
    TextStyle(HDC context, std::string_view face, COLORREF color);
    ~TextStyle() { SelectObject(context_, previous_font_); }

private:
    HDC context_;
    GdiObject<HFONT> font_;
    HGDIOBJ previous_font_;
};

/// Fills a rectangle with a colour.
void Rect_Fill(HDC context, const RECT& area, COLORREF color);

/// Draws a frame along the inside of `area`.
void Frame_Draw(HDC context, WdfFrameKind kind, RECT area);

/// Draws an image unscaled.
void Image_Draw(HDC context, const WdfImage& image, int x, int y);

/// Paints what a page has apart from its controls, within `area` of the main window.
void StartWin_Paint(HDC context, const RECT& area, const PlacedPage& placed);

}  // namespace tesmar
