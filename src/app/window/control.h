// The start window's own kinds of control: text field, image button and progress bar. Each is a child window that owns
// an object of a class derived from Control.
#pragma once

#include <memory>

#include "app/window/drawing.h"
#include "app/window/messages.h"

namespace tesmar {

inline constexpr char kTextFieldClass[] = "class_WrTextF";
inline constexpr char kImageButtonClass[] = "class_WrBtn4";
inline constexpr char kProgressBarClass[] = "class_WrProgress";

class Control {
public:
    virtual ~Control() = default;

    /// Makes the child window, which from then on owns `control`. Null if that fails.
    static HWND Create(std::unique_ptr<Control> control, const char* window_class, ControlId id, HWND parent,
                       const PlacedPage& page, const WdfRect& area);

    /// Forgets the three window classes, whose procedure must not outlive the library.
    static void UnregisterClasses();

protected:
    /// Answers a message; false leaves it to Windows.
    virtual bool Handle(UINT message, WPARAM wparam, LPARAM lparam) = 0;

    /// Draws the whole control. The part of the page behind it is there already.
    virtual void Draw(HDC context) = 0;

    /// Draws at once, since start-up dispatches messages only now and then.
    void Refresh() const { RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

    HWND window_ = nullptr;
    SIZE size_{};

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void Paint();

    PlacedPage backdrop_;  // The page, placed relative to this control.
};

/// A field that shows the end of the text sent to it with kMsgAppendText, wrapped at its right edge.
HWND TextField_Create(HWND parent, const PlacedPage& page, const WdfTextField& field);

/// A button made of four images.
HWND ImageButton_Create(HWND parent, const PlacedPage& page, const WdfButton& button, ControlId id);

/// A bar of blocks that tells its parent when a quarter, a half and three quarters are done.
HWND ProgressBar_Create(HWND parent, const PlacedPage& page, const WdfProgressBar& bar);

}  // namespace tesmar
