// A message box is a dialog, complete once it has handled WM_INITDIALOG. A thread hook waits for that moment.
#include "box_watcher.h"

#include <windows.h>

namespace tesmar {
namespace {

// Hooks the constructing thread, turns a dialog that has just handled WM_INITDIALOG into "caption:
// text", hands that to the handler and ends the dialog with its answer. A hook procedure gets no
// context pointer, so hook and handler are globals, and a second watcher would overwrite them.
HHOOK hook;
BoxWatcher::Handler on_box;

std::string TextOf(HWND window) {
    std::string text(GetWindowTextLengthA(window), '\0');
    GetWindowTextA(window, text.data(), text.size() + 1);
    return text;
}

std::string MessageOf(HWND box) {
    std::string message;
    for (HWND label = nullptr; (label = FindWindowExA(box, label, "Static", nullptr));) {
        // The icon of a message box is a Static control too, but no part of the message.
        if ((GetWindowLongA(label, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) message += TextOf(label);
    }
    return message;
}

LRESULT CALLBACK AfterMessage(int code, WPARAM wparam, LPARAM lparam) {
    const auto* handled = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (code == HC_ACTION && handled->message == WM_INITDIALOG) {
        const BoxAnswer answer = on_box(TextOf(handled->hwnd) + ": " + MessageOf(handled->hwnd));
        EndDialog(handled->hwnd, answer == BoxAnswer::kCancel && GetDlgItem(handled->hwnd, IDCANCEL) ? IDCANCEL : IDOK);
    }
    return CallNextHookEx(hook, code, wparam, lparam);
}

}  // namespace

BoxWatcher::BoxWatcher(Handler handler) {
    // The handler must be in place before the hook can call it; the destructor goes the other way
    // round.
    on_box = std::move(handler);
    hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
}

BoxWatcher::~BoxWatcher() {
    UnhookWindowsHookEx(hook);
    on_box = nullptr;
}

}  // namespace tesmar
