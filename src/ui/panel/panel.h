// PANEL: a background bitmap on a 2D layer, with lists of elements that show or change script variables: number
// displays, bars, buttons, sliders, windows into bitmaps and needles. Each kind has its own list, in the order in which
// the elements were added; scripts number them from 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/var.h"
#include "ui/layers/layer_list.h"

namespace tesmar {

struct BMAP;
struct FONT;
struct STRING;

/// PANEL flags, under the names that scripts use. The head shares kLayerVisible.
namespace PanelFlag {
inline constexpr uint32_t NOMOUSE = 0x1;  ///< takes no mouse input; scripts alone set it
inline constexpr uint32_t CENTER_X = 0x100;
inline constexpr uint32_t CENTER_Y = 0x200;
inline constexpr uint32_t TRANSLUCENT = 0x400;
inline constexpr uint32_t OVERLAY = 0x1000;
inline constexpr uint32_t SHOW = 0x4000;
inline constexpr uint32_t OUTLINE = 0x8000;
inline constexpr uint32_t SHADOW = 0x40000;
inline constexpr uint32_t LIGHT = 0x80000;
inline constexpr uint32_t FILTER = 0x100000;
inline constexpr uint32_t D3D = 0x20000000;
}  // namespace PanelFlag

/// The kinds of elements; scripts number them from 1 in this order.
enum class ElementKind : int32_t { kDigits, kBar, kButton, kSlider, kWindow, kNeedle };
inline constexpr int kElementKinds = 6;

/// VarRef::flags
enum : uint32_t {
    kRefIndirect = 0x1,      ///< `address` holds a pointer, and the value lies at that pointer plus `offset`
    kRefConstant = 0x4,      ///< the value is `address` itself
    kRefString = 0x2000000,  ///< the value is a STRING, shown as text
};

/// Where an element reads or writes its number. It may point into itself, so it never moves.
struct VarRef {
    int32_t offset;
    int32_t constant;  ///< the value of a number or an object that a definition names
    void* address;
    uint32_t flags;
};
static_assert(sizeof(VarRef) == 16);

/// The place of the value for reading: `address` itself when that is null or constant; the pointer read from it plus
/// the offset when indirect, or the address itself when that pointer is null.
void* VarRef_Address(VarRef& ref);

/// The place to write a value to; null when there is none, so that nothing is written.
var* VarRef_Target(VarRef& ref);

/// The referenced value; 0 when there is none.
var VarRef_Value(VarRef& ref);

/// The referenced STRING of a kRefString reference, or null.
STRING* VarRef_String(VarRef& ref);

/// Points the reference at a variable, as a plain address.
void VarRef_Set(VarRef& ref, void* address);

struct PanelDigits {
    PanelDigits* next;
    int32_t number;  ///< from 0, in its list
    int32_t x, y;    ///< pixels from the panel's origin, before scaling
    float factor;
    var length;  ///< digits before and after the point, as in 3.2; negative fills with zeros
    int32_t owns_format;
    VarRef value;
    FONT* font;
    const void* format;  ///< a STRING or a char string; null lets the length decide
};
static_assert(sizeof(PanelDigits) == 52 && offsetof(PanelDigits, value) == 28 && offsetof(PanelDigits, format) == 48);

struct PanelBar {
    PanelBar* next;
    int32_t x, y;
    int32_t reserved;
    var factor;
    int32_t length;  ///< pixels
    VarRef value;
    BMAP* bitmap;  ///< the full bar, then the empty one
    int32_t vertical;
};
static_assert(sizeof(PanelBar) == 48 && offsetof(PanelBar, value) == 24);

/// PanelButton::state
enum ButtonState : int32_t {
    kButtonPush = 0,
    kButtonToggleOff = 2,
    kButtonToggleOn = 3,
    kButtonRadioOff = 4,
    kButtonRadioOn = 5,
};

struct PanelButton {
    PanelButton* next;
    int32_t number;
    int32_t x, y;
    int32_t width, height;  ///< of the on bitmap
    BMAP* on;
    BMAP* off;
    BMAP* over;
    BMAP* over_off;  ///< the over look of a toggle that is off
    void* click;
    void* leave;
    void* touch;
    int32_t counter;  ///< frames left of the pressed look if positive, of the over look if negative
    int32_t state;    ///< ButtonState
};
static_assert(sizeof(PanelButton) == 60 && offsetof(PanelButton, click) == 40);

struct PanelSlider {
    PanelSlider* next;
    int32_t number;
    int32_t x, y;
    int32_t vertical;
    int32_t knob_width, knob_height;
    int32_t track_x, track_y;  ///< where the track is drawn, so that it lies centred under the knob
    var pixels_per_unit;
    var units_per_pixel;
    int32_t length;  ///< pixels; negative runs from the far end
    int32_t travel;  ///< of the knob, in pixels
    VarRef value;
    var min, max;
    BMAP* knob;
    BMAP* track;
};
static_assert(sizeof(PanelSlider) == 84 && offsetof(PanelSlider, value) == 52 && offsetof(PanelSlider, knob) == 76);

struct PanelWindow {
    PanelWindow* next;
    int32_t number;
    int32_t x, y;
    int32_t width, height;  ///< of the part of the bitmap shown
    VarRef offset_x, offset_y;
    BMAP* bitmap;
};
static_assert(sizeof(PanelWindow) == 60 && offsetof(PanelWindow, offset_y) == 40);

struct PanelNeedle {
    PanelNeedle* next;
    int32_t number;
    int32_t x, y;  ///< the point it turns about
    BMAP* bitmap;
    int32_t center_x, center_y;  ///< in the bitmap
    var start_angle;             ///< degrees
    var min, max;                ///< the values of one full turn
    VarRef value;
};
static_assert(sizeof(PanelNeedle) == 56 && offsetof(PanelNeedle, value) == 40);

struct PANEL {
    LayerHead head;
    var alpha;  ///< percent
    BMAP* bmap;
    var scale_x, scale_y;  ///< the sign mirrors
    var blue, green, red;
    var size_x, size_y;  ///< 0 until computed
    var angle;           ///< degrees
    var center_x, center_y;
    BMAP* mouse_map;
    BMAP* target_map;
    void* event;
    uint32_t reserved[2];
    PanelDigits* digits;
    PanelBar* bars;
    PanelButton* buttons;
    PanelSlider* sliders;
    PanelWindow* windows;
    PanelNeedle* needles;
};
static_assert(sizeof(PANEL) == 124);
static_assert(offsetof(PANEL, alpha) == 32 && offsetof(PANEL, bmap) == 36 && offsetof(PANEL, size_x) == 60);
static_assert(offsetof(PANEL, mouse_map) == 80 && offsetof(PANEL, event) == 88 && offsetof(PANEL, digits) == 100);

/// Clears a record and gives it the defaults: scale 1, alpha 50, white.
void Pan_Init(PANEL& panel);

/// A new panel in the layer list, or with a taken name while `update` runs, the panel of that name. Null after an
/// error. `static_memory`, if given, becomes the panel.
PANEL* Pan_New(const char* name, PANEL* static_memory = nullptr);

/// The element at that position of its kind's list, from 0; null if there is none.
void* Pan_FindElement(const PANEL* panel, ElementKind kind, int number);

/// These add an element for a negative number, or overwrite element `number` (from 0). They return the element, or
/// null if there is none to overwrite or memory ran out.
PanelDigits* Pan_AddDigits(PANEL* panel, int number, int x, int y, const void* format, FONT* font, float factor,
                           void* value);
PanelButton* Pan_AddButton(PANEL* panel, int number, int x, int y, int state, BMAP* on, BMAP* off, BMAP* over,
                           BMAP* over_off, void* click, void* leave, void* touch);
PanelSlider* Pan_AddSlider(PANEL* panel, int number, int x, int y, bool vertical, BMAP* track, BMAP* knob, var min,
                           var max, void* value, int length);
PanelWindow* Pan_AddWindow(PANEL* panel, int number, int x, int y, int width, int height, BMAP* bitmap, void* offset_x,
                           void* offset_y);
PanelNeedle* Pan_AddNeedle(PANEL* panel, int number, int x, int y, BMAP* bitmap, int center_x, int center_y,
                           var start_angle, var min, var max, void* value);
/// Appends a bar; null if memory ran out.
PanelBar* Pan_AddBar(PANEL* panel, int x, int y, int length, BMAP* bitmap, var factor, bool vertical);

/// Gives a slider its length and travel, and the scale between pixels and values. A slider without a length takes
/// the size and the orientation of its track.
void Pan_SetSliderScale(PanelSlider& slider, bool vertical, int length);

/// Moves an element. False if it does not exist.
bool Pan_SetPos(PANEL* panel, ElementKind kind, int number, int x, int y);

/// Slot 0 to 3 of a button: the on, off, over and over-off bitmap; the knob of a slider; the bitmap of a window or a
/// needle. False for bars and number displays, or a missing element.
bool Pan_SetBmap(PANEL* panel, ElementKind kind, int number, int slot, BMAP* bitmap);

/// Slot 0 to 2 of a button: its click, leave and touch function. False for other kinds or a missing element.
bool Pan_SetEvent(PANEL* panel, ElementKind kind, int number, int slot, void* function);

/// Points an element's value at a variable: slot 1 of a window is its vertical offset. False for a null address,
/// bars, buttons and missing elements.
bool Pan_SetVar(PANEL* panel, ElementKind kind, int number, int slot, void* address);

/// With state 0 switches a toggle or radio button off, with 1 on (and the other radio buttons off); other states only
/// read. Whether the button is on now.
bool Pan_ButtonState(PANEL* panel, int number, int state);

/// Sets the size from the bitmap or from the extent of buttons and sliders, unless both sides are set already.
void Pan_ComputeSize(PANEL& panel);

/// Sets every button's look counter to 0.
void Pan_ResetButtonCounters(PANEL& panel);

/// Frees the element lists and gives back the references to bitmaps that the panel's elements took.
void Pan_FreeElements(PANEL& panel);

/// Notes that the panel took a reference to a bitmap loaded by file name, which its removal gives back.
void Pan_HoldBitmap(const PANEL* panel, BMAP* bitmap);

/// Ends a panel. Does nothing for a pointer that is not a listed panel.
void Pan_Remove(PANEL* panel);

/// Takes a bitmap that is about to be removed out of every panel.
void Pans_ForgetBitmap(const BMAP* bitmap);

/// Takes a removed font out of every number display.
void Pans_ForgetFont(const FONT* font);

/// Takes a STRING that is about to be removed out of every number display, as its format or as its value.
void Pans_ForgetString(const STRING* string);

/// Lets every element that reads or writes a variable inside an object of `size` bytes at `object`, which is about to
/// be removed, or reaches a variable through a pointer that lies inside it, read 0 from then on and write nothing.
void Pans_ForgetMemory(const void* object, size_t size);

/// Sorts the panel into the layer list by its layer, after computing its size.
void Pan_Insert(PANEL& panel);

}  // namespace tesmar
