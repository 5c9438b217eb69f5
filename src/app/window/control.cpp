// What the controls share: the window class, the way from a window to its object, and painting without flicker.
#include "app/window/control.h"

#include "core/objects/engine_block.h"

namespace tesmar {

// Makes child windows that own their Control object. Create stores the object's pointer in the
// window's extra bytes, WindowProc fetches it from there for each message, and WM_NCDESTROY
// deletes it. Until the pointer is stored, the unique_ptr owns the object, so a window that cannot
// be created leaves nothing behind. Paint composes backdrop and control in memory and copies the
// result to the screen in one step.
HWND Control::Create(std::unique_ptr<Control> control, const char* window_class, ControlId id, HWND parent,
                     const PlacedPage& page, const WdfRect& area) {
    const WNDCLASSA description{.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNCLIENT,
                                .lpfnWndProc = WindowProc,
                                .cbWndExtra = sizeof(Control*),
                                .hInstance = engine.hInstance,
                                .hCursor = LoadCursor(nullptr, IDC_ARROW),
                                .lpszClassName = window_class};
    RegisterClassA(&description);  // Fails harmlessly for the second control of a kind.

    const HWND window =
        CreateWindowA(window_class, "", WS_CHILD | WS_VISIBLE, page.origin.x + area.x, page.origin.y + area.y,
                      area.width, area.height, parent, reinterpret_cast<HMENU>(id), engine.hInstance, nullptr);
    if (!window) return nullptr;
    control->window_ = window;
    control->size_ = {area.width, area.height};
    control->backdrop_ = {page.page, {-area.x, -area.y}};
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(control.release()));
    return window;
}

void Control::UnregisterClasses() {
    // Windows refuses to unregister a class that still has windows, so the controls must be
    // destroyed first.
    for (const char* name : {kTextFieldClass, kImageButtonClass, kProgressBarClass}) {
        UnregisterClassA(name, engine.hInstance);
    }
}

LRESULT CALLBACK Control::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* control = reinterpret_cast<Control*>(GetWindowLongPtrA(window, 0));
    // Windows sends messages such as WM_NCCREATE while CreateWindowA is still running, before the
    // pointer is stored; the extra bytes are zero then.
    if (!control) return DefWindowProcA(window, message, wparam, lparam);
    switch (message) {
        case WM_PAINT: control->Paint(); return 0;
        // The default handling would destroy the window, and the control with it.
        case WM_CLOSE: return 0;
        case WM_NCDESTROY: delete control; return 0;
        default: return control->Handle(message, wparam, lparam) ? 0 : DefWindowProcA(window, message, wparam, lparam);
    }
}

void Control::Paint() {
    PAINTSTRUCT paint;
    const HDC screen = BeginPaint(window_, &paint);
    // The bitmap is declared outside the if, so it outlives the memory context; GDI does not
    // delete a bitmap that is still selected into one.
    const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, size_.cx, size_.cy));
    if (const Owned<HDC, DeleteDC> buffer(CreateCompatibleDC(screen)); bitmap && buffer) {
        SelectObject(buffer.get(), bitmap.get());
        StartWin_Paint(buffer.get(), {0, 0, size_.cx, size_.cy}, backdrop_);
        Draw(buffer.get());
        BitBlt(screen, 0, 0, size_.cx, size_.cy, buffer.get(), 0, 0, SRCCOPY);
    }
    // BeginPaint needs its EndPaint even when the bitmap or the context could not be made and
    // nothing was drawn.
    EndPaint(window_, &paint);
}

}  // namespace tesmar
