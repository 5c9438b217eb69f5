// The text field keeps its text as it arrived and breaks it into lines only to draw it. A hidden field, which gets
// every log line of a run without video, therefore never has to measure anything.
#include <algorithm>
#include <string>

#include "app/window/control.h"

namespace tesmar {
namespace {

/// More than the largest field can show.
constexpr size_t kLongestText = 64 * 1024;

/// Breaks at every line end, and before the first character that does not fit. A line takes at least one character.
std::vector<std::string_view> BreakIntoLines(HDC context, std::string_view text, int width) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::string_view run = text.substr(0, text.find_first_of("\r\n"));
        int fitting = 0;
        SIZE extent;
        GetTextExtentExPointA(context, run.data(), std::min<int>(run.size(), width), width, &fitting, nullptr, &extent);
        lines.push_back(run.substr(0, std::max(fitting, 1)));
        text.remove_prefix(lines.back().size());
        if (text.empty()) return lines;
        if (lines.back().size() == run.size()) text.remove_prefix(1);
    }
}

class TextField : public Control {
public:
    explicit TextField(const WdfTextField& field) : field_(field) {}

private:
    bool Handle(UINT message, WPARAM length, LPARAM text) override {
        if (message != kMsgAppendText) return false;
        if (length == 0 || text == 0) return true;
        const char* characters = reinterpret_cast<const char*>(text);
        text_.append(characters, strnlen(characters, length));
        if (text_.size() > 2 * kLongestText) text_.erase(0, text_.size() - kLongestText);
        if (IsWindowVisible(window_)) Refresh();
        return true;
    }

    void Draw(HDC context) override {
        const TextStyle style(context, field_.font, field_.color);
        TEXTMETRICA metrics{};
        GetTextMetricsA(context, &metrics);
        const int line_height = std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
        const size_t room = std::max<int>(size_.cy / line_height, 1);

        const std::vector<std::string_view> lines = BreakIntoLines(context, text_, size_.cx);
        const auto shown = std::span(lines).last(std::min(room, lines.size()));
        int y = 0;
        for (std::string_view line : shown) {
            TextOutA(context, 0, y, line.data(), line.size());
            y += line_height;
        }
        text_.erase(0, shown.front().data() - text_.data());
    }

    const WdfTextField& field_;
    std::string text_;
};

}  // namespace

HWND TextField_Create(HWND parent, const PlacedPage& page, const WdfTextField& field) {
    return Control::Create(std::make_unique<TextField>(field), kTextFieldClass, kTextFieldId, parent, page, field.area);
}

}  // namespace tesmar
