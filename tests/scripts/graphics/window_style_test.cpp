// What `video_window` asks of the main window outlasts the opening of the device and later changes of the mode.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/var.h"
#include "scripts/harness/hosted_engine.h"

namespace tesmar {
namespace {

// Runs the real engine inside the test, calls its exports directly and asks Windows itself for the
// main window's style, title and visibility. SetUp opens an engine whose script only waits, and
// the tests step the frames themselves, so they decide whether a request comes before the first
// frame or between later ones.
constexpr var kBorder = Var_FromInt(0x800), kSizingFrame = Var_FromInt(0x1000), kCaption = Var_FromInt(0x4000),
              kSystemMenu = Var_FromInt(0x8000), kMinimiseBox = Var_FromInt(0x10000),
              kMaximiseBox = Var_FromInt(0x20000), kHidden = Var_FromInt(0x40000);

class WindowStyle : public testing::Test {
protected:
    void SetUp() override {
        engine_.folder.Write("main.wdl", "function main() { while (1) { wait(1); } }");
        // A failed assertion here keeps the test body from running, so the tests can use vars
        // without checking it.
        ASSERT_TRUE(engine_.Open("main.wdl", "-DIAG -EQ -E0 -NWND -NS -NJ -WND"));
    }

    HWND Window() const { return static_cast<HWND>(engine_.vars->hWnd); }
    LONG Style() const { return GetWindowLongA(Window(), GWL_STYLE); }

    HostedEngine engine_;
};

TEST_F(WindowStyle, AStyleChosenBeforeTheFirstFrameOutlastsTheVideoStart) {
    const var style = kBorder | kSizingFrame | kCaption | kSystemMenu | kMinimiseBox | kMaximiseBox;
    EXPECT_EQ(EXPORTED(video_window)(nullptr, nullptr, style, nullptr), kVarOne);
    // This call brings only a title, and the checks below expect the frame chosen above to remain.
    EXPECT_EQ(EXPORTED(video_window)(nullptr, nullptr, 0, const_cast<char*>("Chosen")), kVarOne);
    ASSERT_TRUE(engine_.Frames(2));
    ASSERT_NE(engine_.vars->pd3ddev, nullptr);
    // WS_CAPTION is two bits, so comparing with the whole mask demands both, where a test for
    // non-zero would pass with one.
    for (const LONG bit : {WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_CAPTION, WS_SYSMENU}) {
        EXPECT_EQ(Style() & bit, bit) << std::hex << "style " << Style() << " lacks " << bit;
    }

    // A change of the window's size keeps it too.
    EXPECT_EQ(EXPORTED(video_set)(Var_FromInt(640), Var_FromInt(480), 0, Var_FromInt(2)), kVarOne);
    ASSERT_TRUE(engine_.Frames(1));
    EXPECT_EQ(Style() & WS_THICKFRAME, WS_THICKFRAME);
    char title[32] = {};
    GetWindowTextA(Window(), title, sizeof title);
    EXPECT_STREQ(title, "Chosen");
}

TEST_F(WindowStyle, AWindowShownAgainStaysShownThroughAModeChange) {
    ASSERT_TRUE(engine_.Frames(2));
    EXPECT_EQ(EXPORTED(video_window)(nullptr, nullptr, kCaption | kSystemMenu | kHidden, nullptr), kVarOne);
    EXPECT_FALSE(IsWindowVisible(Window()));
    // After a hide, a call with neither style nor title is expected to bring the window back.
    EXPECT_EQ(EXPORTED(video_window)(nullptr, nullptr, 0, nullptr), kVarOne);
    EXPECT_TRUE(IsWindowVisible(Window()));

    EXPECT_EQ(EXPORTED(video_set)(Var_FromInt(640), Var_FromInt(480), 0, Var_FromInt(2)), kVarOne);
    ASSERT_TRUE(engine_.Frames(1));
    EXPECT_TRUE(IsWindowVisible(Window()));
}

}  // namespace
}  // namespace tesmar
