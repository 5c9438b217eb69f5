// The image button captures the mouse while it is hovered over or held, to learn when the pointer leaves.
#include "app/window/control.h"

namespace tesmar {
namespace {

// Mouse messages change `held_` and the capture, and end in Show, which redraws only if the
// picture differs.
class ImageButton : public Control {
public:
    // Keeps a reference and a pointer into the images, so they must outlive the button.
    explicit ImageButton(const WdfButtonImages& images) : images_(images), face_(&images.normal) {}

private:
    bool Handle(UINT message, WPARAM wparam, LPARAM lparam) override {
        const RECT area{0, 0, size_.cx, size_.cy};
        // The coordinates are signed: with the mouse captured, a pointer left of or above the
        // button gives negative ones. For messages other than the mouse's client messages the
        // result is meaningless and goes unused.
        const bool inside = PtInRect(&area, {MAKEPOINTS(lparam).x, MAKEPOINTS(lparam).y});
        switch (message) {
            // Goes through LetGo so that a button disabled while hovered over or held gives up the
            // mouse.
            case WM_ENABLE: LetGo(wparam ? images_.normal : images_.disabled); return true;
            case WM_MOUSEMOVE: OnMove(inside); return true;
            case WM_LBUTTONDOWN: OnPress(); return true;
            case WM_LBUTTONUP: OnRelease(inside); return true;
            case WM_NCLBUTTONUP: LetGo(images_.normal); return true;
            default: return false;
        }
    }

    void OnMove(bool inside) {
        // While held, the capture stays even outside the button, so that dragging back in shows it
        // pressed again.
        if (held_) {
            Show(inside ? images_.pressed : images_.normal);
        } else if (inside) {
            SetCapture(window_);
            Show(images_.hover);
        } else {
            LetGo(images_.normal);
        }
    }

    void OnPress() {
        held_ = true;
        SetCapture(window_);
        Show(images_.pressed);
    }

    void OnRelease(bool inside) {
        // The capture is given up even if the pointer is still inside; the next move inside takes
        // it again.
        LetGo(inside ? images_.hover : images_.normal);
        // Posted, so the command runs after this handler has returned.
        if (inside) PostMessageA(GetParent(window_), WM_COMMAND, GetDlgCtrlID(window_), 0);
    }

    void LetGo(const WdfImage& face) {
        held_ = false;
        if (GetCapture() == window_) ReleaseCapture();
        Show(face);
    }

    void Show(const WdfImage& face) {
        // Compares addresses, not pixels.
        if (std::exchange(face_, &face) != &face) Refresh();
    }

    void Draw(HDC context) override { Image_Draw(context, *face_, 0, 0); }

    const WdfButtonImages& images_;
    const WdfImage* face_;
    bool held_ = false;
};

}  // namespace

HWND ImageButton_Create(HWND parent, const PlacedPage& page, const WdfButton& button, ControlId id) {
    auto control = std::make_unique<ImageButton>(*button.images);
    return Control::Create(std::move(control), kImageButtonClass, id, parent, page, button.area);
}

}  // namespace tesmar
