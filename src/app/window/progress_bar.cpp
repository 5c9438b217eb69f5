// The progress bar: a sunken frame that fills with blocks, four pixels wide and six apart.
#include <algorithm>

#include "app/window/control.h"

namespace tesmar {
namespace {

constexpr int kBlockWidth = 4;
constexpr int kBlockPitch = 6;
constexpr int kSideMargin = 4;
constexpr int kTopMargin = 4;
constexpr COLORREF kDefaultColor = RGB(0, 0, 255);

class ProgressBar : public Control {
public:
    // A bar 200 pixels wide holds (200 - 8) / 6 = 32 blocks. The minimum of one keeps InnerWidth
    // positive however narrow the area is.
    explicit ProgressBar(const WdfProgressBar& bar)
        : capacity_(std::max((bar.area.width - 2 * kSideMargin) / kBlockPitch, 1)) {
        Reset(bar.total_steps, bar.color);
    }

private:
    bool Handle(UINT message, WPARAM wparam, LPARAM lparam) override {
        const int blocks = BlocksDone();
        if (message == kMsgProgressReset) {
            Reset(wparam, lparam);
        } else if (message == kMsgProgressStep) {
            steps_done_ = std::min(steps_done_ + wparam, total_steps_);
            ReportNextQuarter();
        } else {
            return false;
        }
        // Many steps change no block, and a redraw for each would slow start-up down.
        if (BlocksDone() != blocks) Refresh();
        return true;
    }

    void Reset(uint32_t total_steps, uint32_t color) {
        // Without a number of steps, one step stands for one pixel. This also keeps the total
        // above zero, which BlocksDone divides by.
        total_steps_ = total_steps != 0 ? total_steps : InnerWidth();
        // The count of reported quarters is left alone, so a bar reports each quarter only once,
        // even after a reset.
        steps_done_ = 0;
        color_ = color != kWdfDefaultColor ? color : kDefaultColor;
    }

    void ReportNextQuarter() {
        constexpr int kQuartersToReport = 3;
        // Compares without dividing: of 100 steps, the first quarter is due at 25, as 25 * 4
        // reaches 100 * 1. One call reports at most one quarter, so after a large jump the others
        // follow with later steps.
        if (quarters_reported_ == kQuartersToReport || steps_done_ * 4 < total_steps_ * (quarters_reported_ + 1))
            return;
        // Relies on the three message numbers being consecutive.
        PostMessageA(GetParent(window_), kMsgProgressQuarter + quarters_reported_++, 0, 0);
    }

    // The last block has no gap after it: 32 blocks take 32 * 6 - 2 = 190 pixels.
    int InnerWidth() const { return capacity_ * kBlockPitch - (kBlockPitch - kBlockWidth); }

    /// A block appears as soon as the progress reaches into it.
    int BlocksDone() const { return (InnerWidth() * steps_done_ / total_steps_ + kBlockPitch - 1) / kBlockPitch; }

    void Draw(HDC context) override {
        // The frame fits the whole blocks and may be narrower than the control: 198 pixels in one
        // of 200.
        Frame_Draw(context, WdfFrameKind::kSunken, {0, 0, InnerWidth() + 2 * kSideMargin, size_.cy});
        // With an inner width of 190 and 50 of 100 steps done, 95 pixels are reached, and (95 + 5)
        // / 6 gives 16 blocks.
        for (int block = 0; block < BlocksDone(); ++block) {
            const int left = kSideMargin + block * kBlockPitch;
            Rect_Fill(context, {left, kTopMargin, left + kBlockWidth, size_.cy - kTopMargin}, color_);
        }
    }

    const int capacity_;  // In blocks.
    uint64_t total_steps_;
    uint64_t steps_done_;
    int quarters_reported_ = 0;
    COLORREF color_;
};

}  // namespace

HWND ProgressBar_Create(HWND parent, const PlacedPage& page, const WdfProgressBar& bar) {
    return Control::Create(std::make_unique<ProgressBar>(bar), kProgressBarClass, kProgressBarId, parent, page,
                           bar.area);
}

}  // namespace tesmar
