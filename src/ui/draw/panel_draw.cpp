// A panel is one quad for its background and one for each element, in the order windows, buttons, sliders, number
// displays, bars and needles. All of them turn with the panel about its centre, except needles, which turn alone.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/objects/strings.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/draw/quad.h"
#include "gfx/font/font.h"
#include "gfx/state/viewport.h"
#include "ui/draw/glyphs.h"
#include "ui/draw/layer_draw.h"
#include "ui/format/print_format.h"
#include "ui/panel/panel.h"

namespace tesmar {
namespace {

// Puts a panel on the screen as quads and strings. Pan_Draw fills in a missing size, then FrameOf
// turns place, scale, alpha, colour and rotation into the PanelFrame that the drawing functions
// share. DrawEach walks the linked list of one kind of element and passes each to its function,
// which reads the current value behind it and picks the bitmap part, position or text to show.
// Drawing also moves the button counters towards zero, so it is not free of side effects.
constexpr uint32_t kPanelQuadFlags = 0x181418;
constexpr uint32_t kNeedleQuadFlags = 0x180418;
constexpr size_t kLongestFormat = 127;
constexpr size_t kLongestDigitsText = 1023;
// Bounds the field width and the power of ten in Pan_NumberText, and keeps the built format short
// enough for its buffer.
constexpr var kLongestLength = 32 * kVarOne;
constexpr double kDegrees = 3.14159265 / 180;

/// What all quads of one panel share.
struct PanelFrame {
    // A reference, so a frame must not outlive its panel; Pan_Draw builds a new one for each call.
    const PANEL& panel;
    uint32_t flags;  ///< quad flags with the alpha
    uint32_t alpha;  ///< in the top byte
    uint32_t color;  ///< 0xRRGGBB
    float scale_x, scale_y;
    QuadRotation rotation;

    float X(int element_x) const { return ToScreen(panel.head.pos_x, panel.scale_x, element_x); }
    float Y(int element_y) const { return ToScreen(panel.head.pos_y, panel.scale_y, element_y); }

    // Position and scale are vars, the offset is in pixels: position 10, scale 2 and offset 5 give
    // 20. The sign of the scale is dropped here and reaches the quad only through scale_x and
    // scale_y. The product is taken in double, so a large scale cannot overflow it.
    static float ToScreen(var position, var scale, int offset) {
        return static_cast<float>((position + static_cast<double>(Int_Abs(scale)) * offset) / kVarOne);
    }

    void Draw(BMAP* bitmap, int x, int y, ImageCell source = {}) const {
        // Elements may lack a bitmap, such as a button without an "over" look; they simply show
        // nothing.
        if (!bitmap) return;
        Draw_Quad({.x = X(x),
                   .y = Y(y),
                   .bitmap = bitmap,
                   .source = source,
                   .flags = flags,
                   .scale_x = scale_x,
                   .scale_y = scale_y,
                   .color = color,
                   .rotation = rotation});
    }
};

PanelFrame FrameOf(const PANEL& panel) {
    const uint32_t alpha = Layer_AlphaColour(panel.alpha, &panel.blue, nullptr, nullptr);
    const COLOR rgb = {panel.blue, panel.green, panel.red};
    // The centre is given in unscaled panel pixels, so it is scaled like an element's offset
    // before the position is added.
    const float center_x = (panel.head.pos_x + Var_Mul(Int_Abs(panel.scale_x), panel.center_x)) / 1024.0f;
    const float center_y = (panel.head.pos_y + Var_Mul(Int_Abs(panel.scale_y), panel.center_y)) / 1024.0f;
    return {.panel = panel,
            .flags = (panel.head.flags & kPanelQuadFlags) | alpha,
            .alpha = alpha,
            .color = panel.head.flags & PanelFlag::LIGHT ? Color_ToRgb(rgb) : 0xFFFFFF,
            .scale_x = Var_ToFloat(panel.scale_x),
            .scale_y = Var_ToFloat(panel.scale_y),
            .rotation = {static_cast<float>(Var_ToDouble(panel.angle) * kDegrees), center_x, center_y}};
}

void DrawBackground(const PanelFrame& frame) {
    const PANEL& panel = frame.panel;
    // Below 1 percent alpha a translucent panel loses its background, while its elements are still
    // drawn.
    if (panel.alpha < kVarOne && (panel.head.flags & PanelFlag::TRANSLUCENT)) return;
    const ImageCell area = {0, 0, Var_ToInt(panel.size_x), Var_ToInt(panel.size_y)};
    if (panel.bmap) {
        frame.Draw(panel.bmap, 0, 0, area);
    } else if (panel.head.flags & PanelFlag::LIGHT) {
        // Without a bitmap, a LIGHT panel shows a plain area in its colour; any other shows no
        // background.
        Draw_Quad({.x = frame.X(0),
                   .y = frame.Y(0),
                   .bitmap = nullptr,
                   .source = area,
                   .flags = frame.flags,
                   .scale_x = frame.scale_x,
                   .scale_y = frame.scale_y,
                   .color = frame.color,
                   .rotation = frame.rotation});
    }
}

void DrawWindow(const PanelFrame& frame, PanelWindow& window) {
    if (!window.bitmap) return;
    const int width = Int_Abs(window.width), height = Int_Abs(window.height);
    // Keeps the cut-out inside the bitmap: in one 200 wide, a window of 50 can start at 0 to 150,
    // so an offset of 180 becomes 150. The inner max keeps the upper bound from falling below 0
    // when the window is larger than the bitmap, as std::clamp needs ordered bounds.
    const int x = std::clamp(Var_ToInt(VarRef_Value(window.offset_x)), 0, std::max(window.bitmap->width - width, 0));
    const int y = std::clamp(Var_ToInt(VarRef_Value(window.offset_y)), 0, std::max(window.bitmap->height - height, 0));
    frame.Draw(window.bitmap, window.x, window.y, {x, y, window.width, window.height});
}

// A positive counter means pressed, a negative one means that the mouse is over the button. A
// pressed toggle shows the look of the state it would change to, and a radio button that is on has
// no look of its own for the mouse.
BMAP* ButtonLook(const PanelButton& button) {
    const bool pressed = button.counter > 0, over = button.counter < 0;
    switch (button.state) {
        case kButtonToggleOff: return pressed ? button.on : over ? button.over_off : button.off;
        case kButtonToggleOn: return pressed ? button.off : over ? button.over : button.on;
        case kButtonRadioOn: return pressed ? button.off : button.on;
        default: return pressed ? button.on : over ? button.over : button.off;
    }
}

void DrawButton(const PanelFrame& frame, PanelButton& button) {
    // Chosen before the counter moves, so a counter of 3 shows the pressed look in three draws.
    // Neither step below can carry the counter past zero.
    BMAP* look = ButtonLook(button);
    if (button.counter > 0) --button.counter;
    if (button.counter < 0) ++button.counter;
    frame.Draw(look, button.x, button.y, {0, 0, button.width, button.height});
}

void DrawSlider(const PanelFrame& frame, PanelSlider& slider) {
    // Pixels from the start of the track: with min 10 and 2 pixels per unit, a value of 25 gives
    // 30. A negative length reverses the slider, so with a travel of 100 the knob then stands at
    // 70. The clamp comes last, as the value may lie outside the range.
    int position = Var_ToInt(Var_Mul(slider.pixels_per_unit, Var_Sub(VarRef_Value(slider.value), slider.min)));
    if (slider.length < 0) position = slider.travel - position;
    position = std::clamp(position, 0, std::max(slider.travel, 0));
    const int knob_x = slider.x + (slider.vertical ? 0 : position);
    const int knob_y = slider.y + (slider.vertical ? position : 0);
    frame.Draw(slider.track, slider.x + slider.track_x, slider.y + slider.track_y);
    frame.Draw(slider.knob, knob_x, knob_y);
}

// The format is either a STRING or plain characters. Only membership in the string list tells them
// apart, so the pointer must not be read as a STRING before that test.
const char* FormatText(const void* format) {
    if (!format) return nullptr;
    const auto* string = static_cast<const STRING*>(format);
    return Str_List().Contains(string) ? string->text : static_cast<const char*>(format);
}

void DrawDigits(const PanelFrame& frame, PanelDigits& digits) {
    const PANEL& panel = frame.panel;
    // Rounded down to whole pixels, so that a scaled panel does not put its text between two.
    GlyphRun run = {.x = std::floor(frame.X(digits.x)),
                    .y = std::floor(frame.Y(digits.y)),
                    .flags = panel.head.flags | frame.alpha,
                    .scale_x = frame.scale_x,
                    .scale_y = frame.scale_y};
    // Reads blue, green and red as three vars in a row, so their order in PANEL matters.
    Layer_AlphaColour(panel.alpha, &panel.blue, &run.color, &run.outline_color);
    const char* format = FormatText(digits.format);
    std::string shown;
    if (digits.value.flags & kRefString) {
        const STRING* string = VarRef_String(digits.value);
        const char* text = string && string->text ? string->text : "";
        shown = format ? Format_Text(format, text, kLongestDigitsText) : text;
    } else {
        const double value = Var_ToDouble(VarRef_Value(digits.value)) * digits.factor;
        shown = Pan_NumberText(value, digits.length, format);
    }
    Font_DrawString(digits.font ? digits.font : Font_Default(), shown.c_str(), run);
}

void DrawBar(const PanelFrame& frame, PanelBar& bar) {
    if (!bar.bitmap) return;
    // The value becomes a filled length in pixels, and the source starts at the empty rest. With
    // length 100 and 30 filled it starts at 70, so the image slides under a bar that stays in
    // place.
    const int filled = Var_ToInt(Var_Mul(VarRef_Value(bar.value), bar.factor));
    const int empty = std::clamp(bar.length - filled, 0, std::max(bar.length, 0));
    if (bar.vertical) {
        // Never reads past the end of the bitmap: one 120 high with 70 empty leaves 50 rows, even
        // for a bar of length 100.
        const int height = std::min(bar.length, bar.bitmap->height - empty);
        if (height > 0) frame.Draw(bar.bitmap, bar.x, bar.y, {0, empty, bar.bitmap->width, height});
    } else {
        const int width = std::min(bar.length, bar.bitmap->width - empty);
        if (width > 0) frame.Draw(bar.bitmap, bar.x, bar.y, {empty, 0, width, bar.bitmap->height});
    }
}

void DrawNeedle(const PanelFrame& frame, PanelNeedle& needle) {
    if (!needle.bitmap) return;
    double angle = Var_ToDouble(needle.start_angle) * std::numbers::pi / 180;
    // A needle without a range stays at its start angle.
    if (needle.max != needle.min) {
        // The range min to max is one full turn: with 0 to 360, a value of 90 adds a quarter turn.
        // Values outside it are not clamped and turn the needle further.
        const double turn = (Var_ToDouble(VarRef_Value(needle.value)) - Var_ToDouble(needle.min)) /
                            (Var_ToDouble(needle.max) - Var_ToDouble(needle.min));
        angle += 2 * std::numbers::pi * turn;
    }
    const float pivot_x = frame.X(needle.x), pivot_y = frame.Y(needle.y);
    // Moves the quad back by the scaled centre of the needle image, so that this point lies on the
    // pivot about which it turns.
    Draw_Quad({.x = pivot_x - needle.center_x * std::abs(frame.scale_x),
               .y = pivot_y - needle.center_y * std::abs(frame.scale_y),
               .bitmap = needle.bitmap,
               .flags = (frame.panel.head.flags & kNeedleQuadFlags) | frame.alpha | kQuadOverlay,
               .scale_x = frame.scale_x,
               .scale_y = frame.scale_y,
               .color = frame.color,
               .rotation = {static_cast<float>(angle), pivot_x, pivot_y}});
}

// Elements are passed by reference because drawing a button changes its counter. An empty list
// draws nothing.
template <class Element, class Draw>
void DrawEach(const PanelFrame& frame, Element* first, Draw draw) {
    for (Element* element = first; element; element = element->next) draw(frame, *element);
}

}  // namespace

std::string Pan_NumberText(double value, var length, const char* format) {
    // A given format takes over completely: neither the length nor the limit on the value below
    // applies.
    if (format) return Format_Number(std::string_view(format).substr(0, kLongestFormat), value, kLongestDigitsText);
    length = std::clamp(length, -kLongestLength, kLongestLength);
    const int digits = Var_ToInt(Int_Abs(length));
    // A length of 5.2 allows 5 digits, so 123456 is shown as 99999.00.
    const double largest = std::pow(10.0, digits) - 1;
    value = std::clamp(value, -largest, largest);
    char built[32];
    // Turns the length into a printf format: 5.2 gives "%5.2f" and -5.2 gives "%05.2f", which
    // prints 3.14159 as 03.14.
    std::snprintf(built, sizeof built, length < 0 ? "%%0%1.1ff" : "%%%1.1ff", Var_ToDouble(Int_Abs(length)));
    return Format_Number(built, value, kLongestDigitsText);
}

void Pan_Draw(PANEL& panel) {
    // The background takes its area from the size, so a size of zero is worked out first.
    if (panel.size_x == 0 || panel.size_y == 0) Pan_ComputeSize(panel);
    const PanelFrame frame = FrameOf(panel);
    DrawBackground(frame);
    DrawEach(frame, panel.windows, DrawWindow);
    DrawEach(frame, panel.buttons, DrawButton);
    DrawEach(frame, panel.sliders, DrawSlider);
    DrawEach(frame, panel.digits, DrawDigits);
    DrawEach(frame, panel.bars, DrawBar);
    DrawEach(frame, panel.needles, DrawNeedle);
}

}  // namespace tesmar
