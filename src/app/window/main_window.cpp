// The main window's procedure: Windows' messages first, then the engine's own, which lead from the start page through
// start-up to the running engine.
#include "app/window/main_window.h"

#include <windows.h>

#include <mmsystem.h>

#include <optional>

#include "api/entry.h"
#include "app/graphics.h"
#include "app/host.h"
#include "app/start_up.h"
#include "app/window/messages.h"
#include "app/window/start_window.h"
#include "core/diag/errors.h"
#include "core/keys.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/device/cursor.h"
#include "gfx/device/device.h"
#include "media/demo/demo.h"
#include "media/input/input.h"
#include "media/player/media.h"
#include "media/system/cd_audio.h"
#include "platform/fault_guard.h"
#include "platform/foreign_call.h"
#include "script/events/event_slots.h"
#include "script/run/calls.h"

namespace tesmar {
namespace {

constexpr char kWindowClass[] = "tesmar_mainwin";
constexpr int kIconResource = 101;

// Win_CreateMain resets all of this, so that a new window can go through its pages and start-up
// again.
struct MainWindow {
    bool start_page_opened = false;
    bool start_up_run = false;
    bool closing_page_opened = false;
    int objects_loaded = 0;
    int script_depth = 0;  // Calls of on_message and on_scanmessage that are under way.
    WPARAM active = false;
} main_window;

// True if at least one of the bits is set, not only if all are.
bool HasState(uint32_t bits) { return engine_state.flags & bits; }
void Send(UINT message, WPARAM wparam = 0) { SendMessageA(engine.hWnd, message, wparam, 0); }

/// Posting to a null window would put the message into the host's queue.
void Post(UINT message, WPARAM wparam = 0) {
    if (engine.hWnd) PostMessageA(engine.hWnd, message, wparam, 0);
}

// The engine's messages

void OpenStartPage() {
    // A host or script may send the message again; only the first one counts.
    if (std::exchange(main_window.start_page_opened, true)) return;
    Diag_Printf("\n%s opened", "Start Window");
    // A quit flag left standing would end the loop in Win_RunStartUp before start-up had its turn.
    engine_state.flags &= ~STATE_QUIT;
    StartWin_Build(WdfPageId::kStart);
    Send(kMsgPageShown);
    Msg_Pump();
    // Posted rather than sent, so start-up begins from the message loop and not inside this
    // handler.
    Post(kMsgStartUp);
}

void OfferToStart() {
    // Must come before the start command, which OnStartCommand ignores without this flag. It also
    // lets on_scanmessage see messages from now on.
    engine_state.flags |= STATE_STARTED;
    if (!Engine_InMode(MODE_WINMAIN)) Status_Print("\n%d objects", main_window.objects_loaded);
    Send(kMsgPageLoaded);
    // Without a start button nobody could give the command, so it is posted as if one had been
    // pressed.
    if (!StartWin_EnableStartButton()) Post(WM_COMMAND, kStartButtonId);
}

/// Says why there is nothing to run, and leaves the user time to read it.
void GiveUp(StartResult result) {
    // The start window may have been kept hidden by an option, and the message would then go
    // unseen.
    ShowWindow(engine.hWnd, SW_SHOW);
    if (Engine_Aborting()) {
        Err_Report(kErrCancelled);
        Status_Print("\nShutdown");
        Sleep(2000);
    } else if (result == StartResult::kCompiled) {
        host.compiled_only = true;
        Status_Print("\nFinished");
        Sleep(1000);
    } else {
        Post(WM_CHAR, ' ');
        Post(kMsgPageFailed);
        Msg_Pump();
        Err_Report(kErrStartupFailure);
    }
    // Set whatever the reason, as this is what ends the loop in Win_RunStartUp.
    engine_state.flags |= STATE_QUIT;
}

void RunStartUp() {
    if (std::exchange(main_window.start_up_run, true)) return;
    main_window.objects_loaded = 0;
    const StartResult result = Engine_Start();
    // A start that succeeded still counts as given up if the user cancelled in the meantime.
    if (result == StartResult::kReady && !Engine_Aborting()) {
        OfferToStart();
    } else {
        GiveUp(result);
    }
}

void OpenClosingPage() {
    if (std::exchange(main_window.closing_page_opened, true)) return;
    // Keys pressed earlier must not dismiss the closing page, as CloseOnRequest waits for a key.
    Key_EmptyRing();
    engine_state.flags &= ~STATE_QUIT;
    // StartWin_Build then leaves no current page either, so CloseOnRequest does not wait.
    if (!StartWin_Build(WdfPageId::kClosing)) engine_state.flags |= STATE_QUIT;
    Send(kMsgPageShown);
    Msg_Pump();
}

/// Shutdown itself is left to engine_close: this message may arrive while a script is in the middle of something.
void CloseOnRequest() {
    // The flag is set before anything that may dispatch messages, so a second request arriving
    // during the wait returns here.
    if (HasState(STATE_WINDOW_GONE)) return;
    engine_state.flags = (engine_state.flags & ~STATE_RUNNING) | STATE_WINDOW_GONE;
    // Sent, not posted, because the next test needs to know whether a closing page was opened.
    if (!engine_state.console_mode && HasState(STATE_CLOSING)) Send(kMsgOpenClosingPage);
    // Leaves the page up until the engine aborts, the left mouse button is down or a key has been
    // pressed, looking ten times a second. GetAsyncKeyState is negative while the button is down.
    if (StartWin_HasPage() && !engine_state.console_mode) {
        while (!Engine_Aborting() && GetAsyncKeyState(VK_LBUTTON) >= 0 && !Key_Poll()) Sleep(100);
    }
    Diag_Printf("\nClose window");
    // Windows sends WM_DESTROY from within this call, so OnDestroy has cleared engine.hWnd by the
    // time it returns.
    DestroyWindow(engine.hWnd);
    Diag_Printf("\nClose log");
}

// Empty for a message that stands for no event list, which HandleEngineMessage then looks up in
// its own switch.
std::optional<WdfEventSlot> EventSlotFor(UINT message) {
    switch (message) {
        case kMsgPageShown: return WdfEventSlot::kShown;
        case kMsgProgressQuarter: return WdfEventSlot::kQuarterDone;
        case kMsgProgressHalf: return WdfEventSlot::kHalfDone;
        case kMsgProgressThreeQuarters: return WdfEventSlot::kThreeQuartersDone;
        case kMsgPageCustom: return WdfEventSlot::kCustom;
        case kMsgPageLoaded: return WdfEventSlot::kLoaded;
        case kMsgPageStarted: return WdfEventSlot::kStarted;
        case kMsgPageFailed: return WdfEventSlot::kFailed;
        case kMsgPageQuit: return WdfEventSlot::kQuit;
        default: return std::nullopt;
    }
}

bool HandleEngineMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (const auto slot = EventSlotFor(message)) {
        StartWin_RunEvents(*slot);
        return true;
    }
    switch (message) {
        case kMsgOpenStartPage: OpenStartPage(); break;
        case kMsgStartUp: RunStartUp(); break;
        case kMsgOpenClosingPage: OpenClosingPage(); break;
        case kMsgClose: CloseOnRequest(); break;
        case kMsgObjectLoaded:
            // Sent once for each object by Win_CountObject; the total ends up in the line that
            // OfferToStart prints.
            StartWin_StepProgress();
            ++main_window.objects_loaded;
            Msg_Pump();
            break;
        case kMsgFieldText1:
        case kMsgFieldText2:
        case kMsgFieldText3:
        case kMsgFieldText4:
            // The subtraction turns the message into a field number from 0 and relies on the four
            // message numbers being consecutive. The length travels in wParam and the text in
            // lParam.
            StartWin_AppendText(message - kMsgFieldText1, reinterpret_cast<const char*>(lparam), wparam);
            break;
        case kMsgMediaEvent: Media_DrainEvents(); break;
        case kMsgIgnored: break;
        default: return false;
    }
    return true;
}

// Windows' messages

void OnDestroy() {
    // This and the Send below need engine.hWnd, which is why it is cleared last.
    Send(WM_CHAR, ' ');                                                              // Ends a wait for a key.
    if (!HasState(STATE_STARTED | STATE_CLOSING)) engine_state.flags |= STATE_QUIT;  // Start-up cannot go on.
    engine_state.flags &= ~STATE_RUNNING;
    // Comes before the controls are destroyed, so that the page's texts still find their fields.
    Send(kMsgPageStarted);
    // Windows destroys the child windows only after this message, so their handles are forgotten
    // here, before they go stale.
    StartWin_DestroyControls();
    engine_state.flags |= STATE_WINDOW_GONE;
    // From here on Post and Win_Dispatch do nothing.
    engine.hWnd = nullptr;
}

void OnSize(WPARAM kind) {
    // The start window's own changes of size, made while pages are placed, are not reported.
    if (!Engine_Running()) return;
    if (kind == SIZE_RESTORED) engine_state.flags |= STATE_RESTORED;
    if (kind == SIZE_MINIMIZED) engine_state.flags |= STATE_MINIMIZED;
    if (kind == SIZE_MAXIMIZED) engine_state.flags |= STATE_MAXIMIZED;
}

// A running engine only gets a flag to act on. Before that, the Escape goes through OnChar, which
// turns it into STATE_QUIT.
void OnClose() {
    if (Engine_Running()) {
        engine_state.flags |= STATE_CLOSE_REQUEST;
    } else {
        Post(WM_CHAR, kKeyEscape);
    }
}

/// Tells whether a running game has just lost the foreground.
bool Win_OnActivateApp(WPARAM active) {
    // A repeated state is ignored. As the state starts out as false, so is a loss of the
    // foreground before the window has ever had it.
    if (std::exchange(main_window.active, active) == active) return false;
    Key_EmptyRing();
    if (!active) Key_ClearTables();  // a key held as the window went would stay down
    return Engine_Running() && !HasState(STATE_CLOSING) && active != TRUE;
}

void OnChar(uint8_t character) {
    Key_OnChar(character);
    // Before the engine runs, Escape cancels start-up; afterwards it is a key like any other.
    if (character == kKeyEscape && !Engine_Running()) engine_state.flags |= STATE_QUIT;
}

void OnStartCommand() {
    // A command that comes before start-up is done, a second one, and one during closing are all
    // ignored.
    if (!HasState(STATE_STARTED) || HasState(STATE_RUNNING | STATE_CLOSING)) return;
    Send(kMsgPageStarted);
    // Ends the loop in Win_RunStartUp, so the page's texts for this event are sent first.
    engine_state.flags |= STATE_RUNNING;
    Key_SwitchRing(false);
}

void OnQuitCommand() {
    engine_state.flags |= STATE_QUIT;
    // A running engine needs only the flag; the rest is for the start and closing pages.
    if (Engine_Running()) return;
    Post(WM_CHAR, kKeyEscape);
    // The texts for quitting belong to the start page and are left out once the closing page is
    // up.
    if (!main_window.closing_page_opened) Post(kMsgPageQuit);
    Msg_Pump();
}

// Other identifiers are answered with false and go on to Windows.
bool OnCommand(int id) {
    if (id == kStartButtonId) OnStartCommand();
    if (id == kQuitButtonId) OnQuitCommand();
    return id == kStartButtonId || id == kQuitButtonId;
}

// The high word holds the scan code with flag bits above it; the remainder keeps the result within
// kScanCodeCount.
int ScanCode(LPARAM key_data) { return HIWORD(key_data) % kScanCodeCount; }

/// A button message carries the pointer's client position as two signed 16-bit numbers.
ButtonPress PressPlace(LPARAM point) {
    // The casts restore the sign: a high word of 0xFFFB becomes -5, a point above the client area.
    return {static_cast<int16_t>(LOWORD(point)), static_cast<int16_t>(HIWORD(point))};
}

// True ends the matter and WndProc answers 0. False passes the message on to the engine's own and
// then to Windows, even where something was done here first, as for WM_SIZE and the mouse buttons.
bool HandleSystemMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_DESTROY: OnDestroy(); break;
        case WM_SIZE: OnSize(wparam); return false;
        case WM_PAINT: StartWin_OnPaint(window); break;
        case WM_CLOSE: OnClose(); break;
        case WM_ACTIVATEAPP: return Win_OnActivateApp(wparam);
        case WM_KEYDOWN:
        // Handled without DefWindowProc, so Windows does not act on system keys such as Alt+F4 or
        // F10.
        case WM_SYSKEYDOWN: Key_OnDown(wparam, ScanCode(lparam)); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: Key_OnUp(ScanCode(lparam)); break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: Key_OnButtonDown(kButtonLeft, PressPlace(lparam)); return false;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: Key_OnButtonDown(kButtonRight, PressPlace(lparam)); return false;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: Key_OnButtonDown(kButtonMiddle, PressPlace(lparam)); return false;
        case WM_CHAR:
        // OnChar takes a byte, so only the low eight bits of the character count.
        case WM_SYSCHAR: OnChar(wparam); break;
        case WM_COMMAND: return OnCommand(LOWORD(wparam));
        case WM_MOUSEMOVE: Mouse_SetHardwareCursor(); break;
        case MM_MCINOTIFY: CD_OnNotify(); break;
        case WM_HOTKEY: break;
        default: return false;
    }
    return true;
}

// The scripts' share

/// Without video every log line is a message, so a script that logged its messages would never come to an end.
bool IsEchoOfScript(UINT message) { return main_window.script_depth > 0 && message == kMsgStatusText; }

/// What on_scanmessage answers. A message may arrive in the middle of any statement, so `result` is kept.
LRESULT OfferToScript(UINT message, WPARAM wparam, LPARAM lparam) {
    if (!Events().on_scanmessage || !HasState(STATE_STARTED) || IsEchoOfScript(message)) return 0;
    const var result = ev::result;
    // Raised around the call so that IsEchoOfScript recognises a log line the script causes.
    ++main_window.script_depth;
    const var answer = Script_Call3(Events().on_scanmessage, message, wparam, lparam);
    --main_window.script_depth;
    ev::result = result;
    return answer;
}

/// The engine's window procedure, which on_message holds until a program puts its own there.
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) try {
    // Any answer but 0 ends the message here, so a script can keep it from the engine and from
    // Windows.
    if (const LRESULT answer = OfferToScript(message, wparam, lparam)) return answer;
    // TRUE tells Windows that the cursor is set; otherwise it would put back the arrow of the
    // window class.
    if (message == WM_SETCURSOR && D3D_HasDevice()) {
        Frame_UpdateCursors();
        return TRUE;
    }
    if (HandleSystemMessage(window, message, wparam, lparam) || HandleEngineMessage(message, wparam, lparam)) return 0;
    return DefWindowProcA(window, message, wparam, lparam);
} catch (...) {
    // An exception must not leave a window procedure, as Windows is the caller.
    api::ReportException();
    // Start-up cannot go on after an exception, and the flag ends its loop.
    if (!Engine_Running()) engine_state.flags |= STATE_QUIT;
    return 0;
}

/// The procedure of the window class. A program's procedure that crashes is dropped: the box that says so would call
/// it.
LRESULT CALLBACK Win_MessageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Demo_RecordEvent(message, wparam, lparam);
    const void* procedure = Events().on_message;
    // The engine's own procedure is called directly, without the guard and the foreign call that a
    // program's procedure needs.
    if (!procedure || procedure == api::Address(WndProc) || IsEchoOfScript(message)) {
        return WndProc(window, message, wparam, lparam);
    }
    LRESULT answer = 0;
    // Kept as a value and put back, not counted down, because a crash may skip the decrements of
    // calls nested inside.
    const int depth = main_window.script_depth++;
    const auto fault =
        RunGuarded([&] { answer = Foreign_Call(procedure, Script_Value(window), message, wparam, lparam); });
    main_window.script_depth = depth;
    if (fault) {
        Events().on_message = api::Address(WndProc);
        Err_Raise(kErrCrash, "on_message");
    }
    return answer;
}

// Making the window

HICON LoadIconFile(const char* name, int size) {
    return static_cast<HICON>(LoadImageA(nullptr, name, IMAGE_ICON, size, size, LR_LOADFROMFILE));
}

void RegisterWindowClass() {
    const HICON large = LoadIconFile("32.ico", 32);
    const HICON small = LoadIconFile("16.ico", 16);
    // One file is enough for both sizes: with only 16.ico present, it serves as the large icon
    // too. The resource is used if neither file loads.
    const HICON either = large ? large : small ? small : LoadIconA(engine.hInstance, MAKEINTRESOURCEA(kIconResource));
    const WNDCLASSEXA description{.cbSize = sizeof description,
                                  .style = CS_HREDRAW | CS_VREDRAW,
                                  .lpfnWndProc = Win_MessageProc,
                                  .hInstance = engine.hInstance,
                                  .hIcon = either,
                                  .hCursor = LoadCursor(nullptr, IDC_ARROW),
                                  .lpszClassName = kWindowClass,
                                  .hIconSm = small ? small : either};
    RegisterClassExA(&description);
}

}  // namespace

bool Win_CreateMain() {
    main_window = {};
    // Precedes the creation, during which Windows already calls Win_MessageProc.
    Events().on_message = api::Address(WndProc);
    RegisterWindowClass();
    // Created hidden; StartWin_Build gives it its place and size and shows it. Clipping the
    // children keeps the page's painting off the controls.
    engine.hWnd =
        CreateWindowExA(WS_EX_TOPMOST, kWindowClass, "", WS_POPUP | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, engine.hInstance, nullptr);
    return engine.hWnd;
}

void Win_RunStartUp() {
    Post(kMsgOpenStartPage);
    MSG message;
    // The flags are tested before each wait, so the loop does not block once a handler has settled
    // the matter. GetMessageA gives 0 for WM_QUIT and -1 on failure, and both end the loop.
    while (!HasState(STATE_RUNNING | STATE_QUIT | STATE_WINDOW_GONE) && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (engine.hWnd) SetFocus(engine.hWnd);
}

void Win_Dispatch(uint32_t message, uint32_t wparam, uint32_t lparam) {
    // Calls the procedure directly, not through the queue, so the message is recorded and offered
    // to scripts before this returns.
    if (engine.hWnd) Win_MessageProc(engine.hWnd, message, wparam, lparam);
}

// Sent, so the count and the bar are up to date when this returns.
void Win_CountObject() { Send(kMsgObjectLoaded); }

void Win_DestroyMain() {
    if (engine.hWnd) DestroyWindow(engine.hWnd);
    engine.hWnd = nullptr;
    // Has to follow the destruction, as Windows refuses to unregister a class that still has a
    // window.
    UnregisterClassA(kWindowClass, engine.hInstance);
}

}  // namespace tesmar
