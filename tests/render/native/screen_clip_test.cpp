#include "render/view/screen_clip.h"

#include <gtest/gtest.h>

namespace tesmar {
namespace {

// A view of 100 by 50 pixels at (10, 20); its guard rectangle reaches from (-6, 4) to (126, 86).
const ClipRect kGuard = Clip_GuardRect({10, 20, 110, 70});

TEST(ScreenClip, GuardRectangleWidensTheViewBySixteen) {
    EXPECT_EQ(kGuard.left, -6);
    EXPECT_EQ(kGuard.top, 4);
    EXPECT_EQ(kGuard.right, 126);
    EXPECT_EQ(kGuard.bottom, 86);
}

TEST(ScreenClip, OutcodeNamesOneSideOfEachAxis) {
    struct Case {
        float x, y;
        uint32_t code;
    };
    const Case cases[] = {
        {50, 50, 0},
        {-6, 4, 0},  // on the sides counts as inside
        {-7, 50, Outside::kLeft},
        {127, 50, Outside::kRight},
        {50, 3, Outside::kTop},
        {50, 87, Outside::kBottom},
        {-7, 87, Outside::kBottom | Outside::kLeft},
        {127, 3, Outside::kTop | Outside::kRight},
    };
    for (const Case& c : cases) EXPECT_EQ(Clip_Outcode(kGuard, c.x, c.y), c.code) << c.x << ", " << c.y;
}

TEST(ScreenClip, PixelTestTruncatesAndExcludesRightAndBottom) {
    EXPECT_TRUE(Clip_HoldsPixel(kGuard, -5.5f, 4));  // truncates toward zero, to pixel -5
    EXPECT_TRUE(Clip_HoldsPixel(kGuard, 125.9f, 85.9f));
    EXPECT_FALSE(Clip_HoldsPixel(kGuard, 126, 50));
    EXPECT_FALSE(Clip_HoldsPixel(kGuard, 50, 86));
    EXPECT_FALSE(Clip_HoldsPixel(kGuard, -7, 50));
}

TEST(ScreenClip, LineIsCutToTheRectangle) {
    struct Case {
        float x0, y0, x1, y1;
        bool kept;
        float cx0, cy0, cx1, cy1;
    };
    const Case cases[] = {
        {0, 10, 100, 80, true, 0, 10, 100, 80},      // inside: unchanged
        {-106, 50, 226, 50, true, -6, 50, 126, 50},  // across: both ends moved
        {60, 0, 60, 100, true, 60, 4, 60, 86},       // down through top and bottom
        {-26, 4, 14, 44, true, -6, 24, 14, 44},      // from the left, moved along the slope
        {-20, 0, -10, 100, false, 0, 0, 0, 0},       // wholly beyond the left side
        {130, -20, 200, 0, false, 0, 0, 0, 0},       // beyond top and right at both ends
        {-30, 20, 10, -20, false, 0, 0, 0, 0},       // passes the corner outside
    };
    for (const Case& c : cases) {
        float x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        ASSERT_EQ(Clip_Line2D(kGuard, x0, y0, x1, y1), c.kept)
            << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1;
        if (!c.kept) continue;
        EXPECT_FLOAT_EQ(x0, c.cx0);
        EXPECT_FLOAT_EQ(y0, c.cy0);
        EXPECT_FLOAT_EQ(x1, c.cx1);
        EXPECT_FLOAT_EQ(y1, c.cy1);
    }
}

TEST(ScreenClip, CircleOutcodeNamesTheSidesItReachesPast) {
    EXPECT_EQ(Rect_CircleOutcode(0, 0, 100, 50, 50, 25, 10), 0u);
    EXPECT_EQ(Rect_CircleOutcode(0, 0, 100, 50, 5, 25, 10), Outside::kLeft);
    EXPECT_EQ(Rect_CircleOutcode(0, 0, 100, 50, 95, 45, 10), Outside::kRight | Outside::kBottom);
    EXPECT_EQ(Rect_CircleOutcode(0, 0, 100, 50, 50, 5, 10), Outside::kTop);
    EXPECT_EQ(Rect_CircleOutcode(0, 0, 100, 50, 50, 25, 60),
              Outside::kLeft | Outside::kRight | Outside::kTop | Outside::kBottom);
    EXPECT_EQ(Rect_CircleOutcode(0, 0, 100, 50, 10, 25, 10), 0u) << "touching a side does not reach past it";
}

}  // namespace
}  // namespace tesmar
