// Holds the definition, the current page and the handles of its controls.
#include "app/window/start_window.h"

#include <algorithm>

#include "app/window/control.h"
#include "core/objects/engine_block.h"
#include "core/options.h"
#include "core/state.h"

namespace tesmar {
namespace {

/// As a page's width or height: the whole screen.
constexpr int kWholeScreen = 0xFFF0;

// `current` points into `definition`, so the page is valid only until the definition is replaced.
// The two vectors list the controls to destroy; the other handles refer to the same windows.
struct StartWindow {
    std::optional<WdfDefinition> definition;
    PlacedPage current;
    std::vector<HWND> text_fields;
    std::vector<HWND> other_controls;
    std::array<HWND, kWdfTextFields> field_by_number{};
    HWND start_button = nullptr;
    HWND progress_bar = nullptr;
} start_window;

/// Made when it is first needed, as its colours depend on an option.
WdfDefinition BuiltInDefinition() {
    constexpr uint32_t kBorderlessStyle = 2;
    // Static, so that the text outlives this call.
    static const std::string title = Str_Format("%s V%s", kEngineName, kEngineVersion);
    const bool black = Options_Get().black_start_window;
    WdfDefinition definition;
    definition.pages.push_back({.id = WdfPageId::kStart,
                                .style = kBorderlessStyle,
                                .width = 480,
                                .height = 320,
                                .title = title,
                                .background_color = black ? RGB(0, 0, 0) : RGB(255, 255, 255),
                                .frames = {{WdfFrameKind::kFlat, {0, 0, 480, 320}}},
                                .text_fields = {{0, {10, 10, 460, 280}, black ? RGB(255, 0, 0) : 0, "Arial"}}});
    return definition;
}

SIZE ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

/// Replaces the window's style. Whether it is visible is not a matter of style here.
void SetStyle(HWND window, uint32_t style) {
    // WS_VISIBLE comes from the window and is masked out of the request, so a change of style
    // neither shows nor hides it.
    const uint32_t kept = GetWindowLongA(window, GWL_STYLE) & (WS_CLIPSIBLINGS | WS_VISIBLE);
    SetWindowLongA(window, GWL_STYLE, kept | (style & ~WS_VISIBLE));
}

/// Gives the window a client area of this size, in the middle of the work area.
void CentreWithClientSize(HWND window, SIZE client) {
    // Either side is enough to ask for the whole screen in both directions.
    if (client.cx == kWholeScreen || client.cy == kWholeScreen) client = ScreenSize();
    RECT frame{0, 0, client.cx, client.cy};
    // Widens the rectangle by borders, caption and menu, and may make left and top negative; hence
    // the differences below. It reads the window's style, so SetStyle has to come first.
    AdjustWindowRect(&frame, GetWindowLongA(window, GWL_STYLE), GetMenu(window) != nullptr);
    RECT work_area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_area, 0);

    auto centre = [](int extent, int first, int last) {
        return extent > last - first ? first : (last - first - extent) / 2;
    };
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Also ends the topmost state the window was created with. SWP_FRAMECHANGED makes Windows
    // apply a style set just before.
    SetWindowPos(window, HWND_NOTOPMOST, centre(width, work_area.left, work_area.right),
                 centre(height, work_area.top, work_area.bottom), width, height, SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

/// Styles and sizes the window as the page asks, and returns where the page lies in it.
POINT PlaceWindow(HWND window, const WdfPage& page) {
    // For an ordinary style the window takes the page's size, so the page lies at its corner. In
    // the other two cases the page is centred in a window that covers the screen or keeps its
    // size.
    if (page.style != kWdfCoverScreen && page.style != kWdfCentreInside) {
        if (page.style != kWdfKeepStyle) SetStyle(window, page.style);
        CentreWithClientSize(window, {page.width, page.height});
        return {0, 0};
    }
    if (page.style == kWdfCoverScreen) {
        SetStyle(window, WS_POPUP);
        CentreWithClientSize(window, ScreenSize());
    }
    RECT client;
    GetClientRect(window, &client);
    // A page of 480 by 320 in a client area of 1024 by 768 lies at (272, 224). A page larger than
    // the client area gets a negative origin.
    return {(client.right - page.width) / 2, (client.bottom - page.height) / 2};
}

HWND CreateButton(HWND window, const PlacedPage& placed, const WdfButton& button) {
    // The identifier comes back in WM_COMMAND and is how OnCommand tells the buttons apart.
    const ControlId id = button.quits ? kQuitButtonId : kStartButtonId;
    if (button.images) return ImageButton_Create(window, placed, button, id);
    const WdfRect& area = button.area;
    return CreateWindowA("BUTTON", std::string(button.caption).c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                         placed.origin.x + area.x, placed.origin.y + area.y, area.width, area.height, window,
                         reinterpret_cast<HMENU>(id), engine.hInstance, nullptr);
}

void CreateControls(HWND window, const PlacedPage& placed) {
    for (const WdfTextField& field : placed.page->text_fields) {
        // The number is used as an index, so it must be below kWdfTextFields. If two fields share
        // a number, the later one gets the text, but both are destroyed with the page.
        start_window.field_by_number[field.number] =
            start_window.text_fields.emplace_back(TextField_Create(window, placed, field));
    }
    for (const WdfButton& button : placed.page->buttons) {
        const HWND control = start_window.other_controls.emplace_back(CreateButton(window, placed, button));
        // If a page has several start buttons, only the last is remembered, and so disabled and
        // enabled.
        if (!button.quits) start_window.start_button = control;
    }
    for (const WdfProgressBar& bar : placed.page->progress_bars) {
        start_window.progress_bar = start_window.other_controls.emplace_back(ProgressBar_Create(window, placed, bar));
    }
    // Stays disabled until OfferToStart enables it, when there is something to start.
    if (start_window.start_button) EnableWindow(start_window.start_button, false);
}

void DestroyAll(std::vector<HWND>& controls) {
    // The list is emptied first, so a message that arrives during the destruction finds no handle
    // of a dying window.
    for (HWND control : std::exchange(controls, {})) DestroyWindow(control);
}

void DestroyButtonsAndBars() {
    // Cleared before the windows go, so that StartWin_StepProgress cannot send to a bar being
    // destroyed.
    start_window.start_button = start_window.progress_bar = nullptr;
    DestroyAll(start_window.other_controls);
}

const WdfPage* FindPage(WdfPageId id) { return start_window.definition ? start_window.definition->Find(id) : nullptr; }

}  // namespace

void Wdf_Load(ByteSpan file) { start_window.definition = Wdf_Read(file); }

std::string_view Wdf_CommandText() {
    const WdfPage* page = FindPage(WdfPageId::kStart);
    // Empty as long as no definition is loaded, or if it has no start page.
    return page ? page->command : "";
}

void StartWin_Free() {
    // The controls go first, as a window class cannot be unregistered while a window of it exists.
    StartWin_DestroyControls();
    start_window = {};
    Control::UnregisterClasses();
}

bool StartWin_Build(WdfPageId id) {
    // Used only if no file was loaded. It has just a start page, so asking for the closing page
    // then fails.
    if (!start_window.definition) start_window.definition = BuiltInDefinition();
    StartWin_DestroyControls();
    const WdfPage* page = FindPage(id);
    // Cleared before the test, so that a missing page leaves StartWin_HasPage false instead of
    // showing the former page.
    start_window.current = {};
    if (!page) return false;

    const HWND window = engine.hWnd;
    start_window.current = {page, PlaceWindow(window, *page)};
    // A page without a title keeps the one the window has.
    if (!page->title.empty()) {
        Str_Copy(engine_texts.title, page->title);
        SetWindowTextA(window, engine_texts.title);
    }
    CreateControls(window, start_window.current);
    // A hidden window still has its page and controls, so texts and progress are taken in as
    // usual.
    if (!Options_Get().hidden_start_window) {
        ShowWindow(window, SW_SHOW);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return true;
}

bool StartWin_HasPage() { return start_window.current.page; }

// The current page stays, so its background and texts go on being painted without the controls.
void StartWin_DestroyControls() {
    DestroyButtonsAndBars();
    start_window.field_by_number = {};
    DestroyAll(start_window.text_fields);
}

void StartWin_OnPaint(HWND window) {
    PAINTSTRUCT paint;
    // Called even without a page: BeginPaint marks the area as painted, and without it Windows
    // would send WM_PAINT again and again.
    const HDC context = BeginPaint(window, &paint);
    if (StartWin_HasPage()) StartWin_Paint(context, paint.rcPaint, start_window.current);
    EndPaint(window, &paint);
}

void StartWin_RunEvents(WdfEventSlot slot) {
    if (!StartWin_HasPage()) return;
    const std::vector<WdfEvent>& events = start_window.current.page->events[static_cast<int>(slot)];
    if (events.empty()) return;
    // An event is a text and the number of the field it is appended to.
    for (const WdfEvent& event : events) StartWin_AppendText(event.field, event.text.data(), event.text.size());
    Msg_Pump();
}

void StartWin_AppendText(int field, const char* text, size_t length) {
    // Text for a number the page has no field for is dropped. The number must lie within the
    // array.
    if (const HWND control = start_window.field_by_number[field]) {
        // Sent, so the text has to stay valid only for the length of this call.
        SendMessageA(control, kMsgAppendText, length, reinterpret_cast<LPARAM>(text));
    }
}

void StartWin_StepProgress() {
    if (start_window.progress_bar) SendMessageA(start_window.progress_bar, kMsgProgressStep, 1, 0);
}

bool StartWin_EnableStartButton() {
    if (start_window.start_button) EnableWindow(start_window.start_button, true);
    // False tells OfferToStart that there is no button, and that it must give the command itself.
    return start_window.start_button;
}

void Win_PrepareForVideo() {
    const HWND window = engine.hWnd;
    ShowWindow(window, SW_SHOW);
    // In console mode the text fields live on, to go on showing text, and only the buttons and
    // bars go. Otherwise nothing of the start window remains.
    if (engine_state.console_mode) {
        DestroyButtonsAndBars();
        // The origin is kept. Without a video page this becomes null, and the window is then
        // painted without one.
        start_window.current.page = FindPage(WdfPageId::kVideo);
    } else {
        StartWin_DestroyControls();
        start_window.current = {};
    }

    SetStyle(window, WS_CAPTION | WS_SYSMENU | (Engine_IsDedicatedServer() ? WS_MINIMIZEBOX : 0));
    if (engine.hWndParent) SetParent(window, engine.hWndParent);
    if (Engine_IsDedicatedServer()) SetWindowTextA(window, Str_Format("%s Server", engine_texts.session_name).c_str());
    if (engine_state.console_mode) {
        // Neither moves nor resizes the window; it only has Windows apply the new style to the
        // frame.
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    }
}

}  // namespace tesmar
