// The start window, judged by the pixels on the screen.
//@ desktop
#include <gtest/gtest.h>
#include <windows.h>

#include "app/window/messages.h"
#include "base/text.h"
#include "scripts/harness/hosted_engine.h"
#include "scripts/harness/picture.h"
#include "scripts/net/relay.h"
#include "support/wdf_builder.h"

namespace tesmar {
namespace {

// Stands in for the harness's default options, under which the window stays hidden and leaves no
// pixels to judge.
constexpr char kVisibleWithoutDevices[] = "-NV -NS -NJ -DIAG";
constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// `WdfBuilder` takes colours as COLORREF, with red in the lowest byte, while `Picture` compares
// `Rgb`.
COLORREF Gdi(Rgb color) { return RGB(color.red, color.green, color.blue); }

// Asked at run time because the shades of frames and edges belong to the desktop's settings, so no
// constant could hold them.
Rgb SystemColor(int index) {
    const COLORREF color = GetSysColor(index);
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

// Each test gets a fresh engine and folder. The engine shares the test's process and thread, which
// is why a test can pass it plain pointers, dispatch its messages and destroy its window.
class StartWindow : public testing::Test {
protected:
    void SetUp() override { engine.folder.Write("main.wdl", "var unused;"); }

    // The definition has to be in the folder before the engine opens, and it replaces the one from
    // an earlier call.
    bool Open(const WdfBuilder& definition) {
        engine.folder.Write("tesmar.wdf", definition.Build());
        return engine.Open("main.wdl", kVisibleWithoutDevices);
    }

    // Looks the window up anew on each call, since a test may open several in turn. The search
    // covers the whole desktop, so a second engine running there could be found instead.
    static HWND Window() { return FindWindowA("tesmar_mainwin", nullptr); }
    static Picture Look() { return Picture::OfWindow(Window()); }

    // The length travels in WPARAM, so the text needs no terminator. SendMessageA returns only
    // after the window has handled it, so `text` need not outlive the call.
    static void Write(UINT field_message, std::string_view text) {
        SendMessageA(Window(), field_message, text.size(), reinterpret_cast<LPARAM>(text.data()));
    }

    static void Pump() {
        for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
    }

    /// Has `user` act once start-up has enabled the start button, while engine_open waits.
    static void WhenReady(void (*user)()) {
        // A timer callback can capture nothing, so the action waits in a static. One action can be
        // pending at a time, and `user` must be a lambda without captures.
        static void (*act)();
        act = user;
        SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR timer, DWORD) CALLBACK {
            // Before the window or its button exists the handle is null, which counts as not
            // enabled, and the timer tries again 20 ms later.
            if (!IsWindowEnabled(GetDlgItem(Window(), kStartButtonId))) return;
            // Stopped before acting, because the action may let messages through, and a second
            // tick would run it again.
            KillTimer(nullptr, timer);
            act();
        });
    }

    HostedEngine engine;
};

TEST_F(StartWindow, WithoutAValidDefinitionItIsWhiteOrBlack) {
    ASSERT_TRUE(engine.Open("main.wdl", kVisibleWithoutDevices));
    Picture page = Look();
    EXPECT_EQ(std::pair(page.width, page.height), std::pair(480, 320));
    // The strip below the status lines, inside a border of one pixel: 480 - 2 = 478 columns, and
    // rows 291 to 318 of 320.
    EXPECT_EQ(page.Count(1, 291, 478, 28, kWhite, 0), 478 * 28);
    EXPECT_EQ(page.At(479, 319), SystemColor(COLOR_3DSHADOW));
    EXPECT_GT(page.Count(10, 10, 460, 280, kBlack, 100), 200) << "the status lines";
    engine.Close();

    Bytes damaged = WdfBuilder(100, 100, Gdi(kBlue)).Build();
    // One flipped bit in the last byte is enough for the definition to be refused.
    damaged.back() ^= 1;
    engine.folder.Write("tesmar.wdf", damaged);
    ASSERT_TRUE(engine.Open("main.wdl -BLACK", kVisibleWithoutDevices));
    page = Look();
    EXPECT_EQ(page.Count(1, 291, 478, 28, kBlack, 0), 478 * 28);
    EXPECT_GT(page.Count(10, 10, 460, 280, kRed, 100), 200);
    engine.Close();

    ASSERT_TRUE(engine.Open("main.wdl"));
    EXPECT_FALSE(IsWindowVisible(Window())) << "-NWND";
}

TEST_F(StartWindow, ADedicatedServerKeepsItAsItsConsole) {
    WdfBuilder file(200, 200, Gdi(kGreen));
    ASSERT_TRUE(
        Open(file.Command(Str_Format("-SV -SN arena -PORT %u", FreeUdpPort())).TextField(0, {0, 0, 150, 100}, 0)) &&
        engine.Frames());
    EXPECT_EQ(FindWindowA(nullptr, "arena Server"), Window());
    EXPECT_TRUE(GetWindowLongA(Window(), GWL_STYLE) & WS_SYSMENU);
    EXPECT_GT(Look().Count(0, 0, 150, 100, kBlack, 100), 100) << "the log";
}

TEST_F(StartWindow, ShowsAPageAndTakesItsCommand) {
    WdfBuilder file(200, 100, Gdi(kBlue), kWdfCoverScreen);
    file.Title("My Game").Command("-NX3").Stripes({10, 10, 5, 3}, Gdi(kRed), Gdi(kGreen));
    ASSERT_TRUE(Open(file.Frame(WdfFrameKind::kRaised, {50, 10, 20, 20}).TextLine(100, 50, "Hello", Gdi(kWhite))));
    // The page's command took effect: 25 entities for each unit of -NX, so 3 gives 75.
    EXPECT_EQ(*engine.vars->max_entities, VAR_FROM(75));
    EXPECT_EQ(FindWindowA(nullptr, "My Game"), Window());

    const Picture screen = Look();
    ASSERT_EQ(screen.width, GetSystemMetrics(SM_CXSCREEN));
    const int left = (screen.width - 200) / 2, top = (screen.height - 100) / 2;
    EXPECT_EQ(screen.At(0, 0), kBlue);
    EXPECT_EQ(screen.At(left + 10, top + 10), kRed);
    // The area of 5 x 3 pixels holds 15: three red columns make 9 and the two green ones between
    // them 6.
    EXPECT_EQ(screen.Count(left, top, 40, 40, kRed, 0), 9);
    EXPECT_EQ(screen.Count(left, top, 40, 40, kGreen, 0), 6) << "the last tile is cut";
    EXPECT_EQ(screen.At(left + 51, top + 20), SystemColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(screen.At(left + 68, top + 20), SystemColor(COLOR_3DSHADOW));
    EXPECT_GT(screen.Count(left + 100, top + 50, 60, 20, kWhite, 100), 20);
}

TEST_F(StartWindow, ATextFieldWrapsAndScrollsOverThePage) {
    WdfBuilder file(200, 100, Gdi(kWhite));
    // Both stripes are green on a white page, so whatever is not green is ink. A field that
    // cleared itself to the page's colour would count as inked too.
    file.Stripes({0, 0, 200, 100}, Gdi(kGreen), Gdi(kGreen))
        .TextField(1, {0, 0, 60, 50}, 0)
        .TextField(2, {100, 0, 3, 50}, 0);
    ASSERT_TRUE(Open(file));
    auto inked = [](int top, int rows) { return Look().Count(0, top, 60, rows, kGreen, 0) < 60 * rows; };

    // Messages count fields from one and the builder from zero: `kMsgFieldText2` fills field 1.
    Write(kMsgFieldText2, "MM");
    EXPECT_TRUE(inked(0, 14) && !inked(16, 34));
    Write(kMsgFieldText2, "MMMMMMMM");
    EXPECT_TRUE(inked(16, 12) && !inked(32, 18));
    // Six lines do not fit into 50 rows, so the field scrolls until the last one shows, at row 26
    // or below.
    Write(kMsgFieldText2, "\n\n\n\n\nM");
    EXPECT_TRUE(!inked(0, 26) && inked(26, 24));
    Write(kMsgFieldText3, "WWW");
    EXPECT_LT(Look().Count(100, 0, 3, 50, kGreen, 0), 150) << "a character wider than its field";
}

TEST_F(StartWindow, TheProgressBarRunsAnEventAtEachQuarter) {
    WdfBuilder file(200, 100, Gdi(kWhite));
    file.ProgressBar({0, 0, 128, 20}, Gdi(kRed), 100000).TextField(1, {0, 40, 200, 20}, 0);
    ASSERT_TRUE(Open(file.Event(WdfEventSlot::kHalfDone, 1, "half")));
    const HWND bar = GetDlgItem(Window(), kProgressBarId);
    // A block is 4 pixels wide, so 40 red pixels in the row are 10 blocks, half of the full 20.
    auto blocks = [] { return Look().Count(0, 10, 200, 1, kRed, 0) / 4; };
    auto event_ran = [] { return Pump(), Look().Count(0, 40, 200, 20, kWhite, 0) < 200 * 20; };

    SendMessageA(bar, kMsgProgressReset, 100, Gdi(kRed));
    for (int step = 0; step < 49; ++step) SendMessageA(Window(), kMsgObjectLoaded, 0, 0);
    EXPECT_FALSE(event_ran());
    SendMessageA(Window(), kMsgObjectLoaded, 0, 0);
    EXPECT_TRUE(event_ran());
    EXPECT_EQ(blocks(), 10);

    // A total of zero must still give a bar that can fill.
    SendMessageA(bar, kMsgProgressReset, 0, Gdi(kRed));
    SendMessageA(bar, kMsgProgressStep, 5000, 0);
    EXPECT_EQ(blocks(), 20);
}

TEST_F(StartWindow, TheEngineWaitsForTheStartButton) {
    WhenReady([] {
        const HWND button = GetDlgItem(Window(), kStartButtonId);
        // Positions are relative to the button, which starts at (10, 10), so (5, 5) on it is the
        // pixel (15, 15) of the window.
        auto face_after = [&](UINT message, int x) {
            SendMessageA(button, message, 0, MAKELPARAM(x, 5));
            return Look().At(15, 15);
        };
        EXPECT_EQ(face_after(WM_MOUSEMOVE, 5), kBlue);
        EXPECT_EQ(face_after(WM_LBUTTONDOWN, 5), kGreen);
        // With x at -5 the release falls left of the button: its face returns to red and no
        // command may be queued.
        EXPECT_EQ(face_after(WM_LBUTTONUP, -5), kRed);
        MSG command;
        EXPECT_FALSE(PeekMessageA(&command, Window(), WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "released outside";
        face_after(WM_LBUTTONDOWN, 5);
        face_after(WM_LBUTTONUP, 5);
    });
    EXPECT_TRUE(
        Open(WdfBuilder(200, 100, 0).ImageButton(false, {10, 10, 20, 20}, {Gdi(kRed), Gdi(kGreen), Gdi(kBlue), 0})));
    EXPECT_EQ(Look().At(15, 15), kBlue) << "it has been clicked";
}

TEST_F(StartWindow, QuitButtonEscapeAndClosingAllEndTheWait) {
    void (*const ways_out[])() = {
        [] { SendMessageA(GetDlgItem(Window(), kQuitButtonId), BM_CLICK, 0, 0); },
        [] { PostMessageA(Window(), WM_CHAR, VK_ESCAPE, 0); },
        [] { PostMessageA(Window(), WM_CLOSE, 0, 0); },
        [] { DestroyWindow(Window()); },
    };
    // Each round needs no Close: the failed start has already taken the window down.
    for (auto way_out : ways_out) {
        WhenReady(way_out);
        EXPECT_FALSE(Open(
            WdfBuilder(200, 100, 0).TextButton(false, {0, 0, 50, 20}, "Go").TextButton(true, {60, 0, 50, 20}, "Quit")));
        EXPECT_TRUE(engine.folder.Log().find("Close window at") != std::string::npos);
        EXPECT_EQ(Window(), nullptr);
    }
}

}  // namespace
}  // namespace tesmar
