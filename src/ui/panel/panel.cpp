// Panels and their element lists. An element is found by walking its list, which is short; new ones go to the end.
//
// A panel gives back exactly the bitmap references that it took by loading bitmaps from files for its elements.
// Bitmaps that a script set, or that were found by name, belong to others.
#include "ui/panel/panel.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/memory/heap.h"
#include "core/objects/strings.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/font/font.h"
#include "script/operands/pointers.h"

namespace tesmar {
namespace {

/// The format of a number display that was given none, or whose format string has been removed.
constexpr char kDefaultDigitsFormat[] = "%6.3f";

// The starting bounds are inverted, so the first element replaces them all. With no button or
// slider the maximum stays below the minimum, which Pan_ComputeSize takes as having nothing to
// measure.
constexpr int32_t kUnsizedMin = 999999;
constexpr int32_t kUnsizedMax = -999999;

struct PanelState {
    // One entry for each reference taken, so a bitmap that a panel loaded twice stands here twice
    // and is released twice when the panel goes.
    std::unordered_multimap<const PANEL*, BMAP*> held_bitmaps;
};
PanelState panels;

// Counts down along the list. A number past the end gives null, and 0 or less gives the first
// element.
template <class Element>
Element* NthOf(Element* element, int number) {
    for (; element && number > 0; --number) element = element->next;
    return element;
}

template <class Element>
int CountOf(const Element* element) {
    int count = 0;
    for (; element; element = element->next) ++count;
    return count;
}

/// The element to fill: a new one appended for a negative number, else the existing one.
template <class Element>
Element* AddTo(Element*& first, int number, const char* tag) {
    // An existing element is returned as it is, with its old contents, so callers must overwrite
    // what should not survive. A number past the end adds nothing and gives null.
    if (number >= 0) return NthOf(first, number);
    // Allocated before the list is touched, so a failure leaves the list as it was. The new record
    // is zeroed, which means that it owns no format and that its references read 0.
    auto* element = static_cast<Element*>(Mem_TryAlloc(sizeof(Element), tag));
    if (!element) return nullptr;
    *element = {};
    // `end` points at the link to fill, which is `first` itself for an empty list, so that case
    // needs no branch of its own.
    Element** end = &first;
    int position = 0;
    for (; *end; end = &(*end)->next) ++position;
    // Bars have no `number` field, hence the compile-time test. The position equals the count of
    // elements already there: the third one gets 2.
    if constexpr (requires { element->number; }) element->number = position;
    *end = element;
    return element;
}

template <class Element>
void FreeList(Element*& first) {
    // The head moves on before the element is freed, because `next` cannot be read afterwards. The
    // list ends up null, so freeing it again does nothing.
    while (Element* element = first) {
        first = element->next;
        Mem_Free(element);
    }
}

// `next` is read after the visit, so a visitor may change an element but must not free it.
template <class Element, class Visit>
void ForEach(Element* first, Visit visit) {
    for (Element* element = first; element; element = element->next) visit(*element);
}

void ForgetIn(BMAP*& field, const BMAP* bitmap) {
    if (field == bitmap) field = nullptr;
}

void FreeOwnedFormats(PANEL& panel) {
    ForEach(panel.digits, [](PanelDigits& digits) {
        // Only formats marked as owned are removed; the others belong to whoever passed them in.
        // Clearing the mark and the pointer keeps a second pass from removing the same STRING
        // again.
        if (digits.owns_format) Str_Remove(static_cast<STRING*>(const_cast<void*>(digits.format)));
        digits.owns_format = 0;
        digits.format = nullptr;
    });
}

}  // namespace

// The result can point into `ref` itself, so it is valid only while the reference lives and stays
// in place. For a null address it points at that null, which reads as 0. An indirect reference
// whose pointer is null yields the place of the pointer, which reads as 0 too.
void* VarRef_Address(VarRef& ref) {
    if (!ref.address || (ref.flags & kRefConstant)) return &ref.address;
    if (!(ref.flags & kRefIndirect)) return ref.address;
    auto* pointer = *static_cast<std::byte**>(ref.address);
    return pointer ? pointer + ref.offset : ref.address;
}

// Stricter than VarRef_Address: where that falls back to the reference or to the place of the
// pointer, writing would destroy a constant or put a number over a pointer. Those cases give null
// here, and callers must test for it.
var* VarRef_Target(VarRef& ref) {
    if (!ref.address || (ref.flags & (kRefConstant | kRefString))) return nullptr;
    if (!(ref.flags & kRefIndirect)) return static_cast<var*>(ref.address);
    auto* pointer = *static_cast<std::byte**>(ref.address);
    return pointer ? reinterpret_cast<var*>(pointer + ref.offset) : nullptr;
}

var VarRef_Value(VarRef& ref) {
    // A STRING has no number, and reading one as a var would return part of the object's own data.
    if (ref.flags & kRefString) return 0;
    return *static_cast<const var*>(VarRef_Address(ref));
}

STRING* VarRef_String(VarRef& ref) {
    if (!(ref.flags & kRefString)) return nullptr;
    auto* string = static_cast<STRING*>(VarRef_Address(ref));
    // A null address makes VarRef_Address return a place inside the reference, which is no listed
    // STRING, so the lookup turns that into null. It also drops a pointer to a STRING that is no
    // longer listed.
    return Str_List().Contains(string) ? string : nullptr;
}

// Offset and flags are cleared too, so a caller that wants an indirect, constant or string
// reference must set its flags after this call.
void VarRef_Set(VarRef& ref, void* address) { ref = {.offset = 0, .constant = 0, .address = address, .flags = 0}; }

void Pan_Init(PANEL& panel) {
    // This wipes the layer head and all the list heads as well. On a panel that already has
    // elements it would lose them without freeing them.
    panel = {};
    panel.scale_x = panel.scale_y = kVarOne;
    panel.alpha = Var_FromInt(50);
    panel.blue = panel.green = panel.red = Var_FromInt(255);
}

PANEL* Pan_New(const char* name, PANEL* static_memory) {
    // The cast relies on LayerHead being the first member of PANEL, as do the casts from the layer
    // list further down.
    return reinterpret_cast<PANEL*>(Layer_CreateObject(name, kLayerKindPanel, sizeof(PANEL), static_memory));
}

// The caller must cast the result to the element type of the kind. A kind outside the enumeration
// is clamped to the nearest one, and a negative number means the first element, so such arguments
// can still find something.
void* Pan_FindElement(const PANEL* panel, ElementKind kind, int number) {
    if (!panel) return nullptr;
    number = std::max(number, 0);
    switch (std::clamp(kind, ElementKind::kDigits, ElementKind::kNeedle)) {
        case ElementKind::kDigits: return NthOf(panel->digits, number);
        case ElementKind::kBar: return NthOf(panel->bars, number);
        case ElementKind::kButton: return NthOf(panel->buttons, number);
        case ElementKind::kSlider: return NthOf(panel->sliders, number);
        case ElementKind::kWindow: return NthOf(panel->windows, number);
        case ElementKind::kNeedle: return NthOf(panel->needles, number);
    }
    return nullptr;
}

PanelDigits* Pan_AddDigits(PANEL* panel, int number, int x, int y, const void* format, FONT* font, float factor,
                           void* value) {
    PanelDigits* digits = panel ? AddTo(panel->digits, number, "PNE") : nullptr;
    if (!digits) return nullptr;
    // An overwritten element must not keep the flags of a reference, or a format, that it no longer has.
    if (digits->owns_format) Str_Remove(static_cast<STRING*>(const_cast<void*>(digits->format)));
    // The new format counts as borrowed. A caller that hands over a STRING must set this mark
    // afterwards, or FreeOwnedFormats will leave the STRING alone.
    digits->owns_format = 0;
    digits->x = x;
    digits->y = y;
    // The pointer is stored without copying the text, so the format has to outlive the element or
    // be taken out through Pans_ForgetString.
    digits->format = format ? format : kDefaultDigitsFormat;
    digits->font = font ? font : Font_Default();
    digits->factor = factor;
    VarRef_Set(digits->value, value);
    return digits;
}

PanelButton* Pan_AddButton(PANEL* panel, int number, int x, int y, int state, BMAP* on, BMAP* off, BMAP* over,
                           BMAP* over_off, void* click, void* leave, void* touch) {
    PanelButton* button = panel ? AddTo(panel->buttons, number, "PNE") : nullptr;
    if (!button) return nullptr;
    button->x = x;
    button->y = y;
    button->state = state;
    button->on = on;
    button->off = off;
    button->over = over;
    button->over_off = over_off;
    button->click = click;
    button->leave = leave;
    button->touch = touch;
    // Without an on bitmap the size is left alone: 0 for a new button, the former size for an
    // overwritten one.
    if (on) {
        button->width = on->width;
        button->height = on->height;
    }
    return button;
}

// Reads the knob size, track, minimum and maximum from the slider, so these must be set first. A
// length of 0 means that the track decides, and `vertical` is then ignored.
void Pan_SetSliderScale(PanelSlider& slider, bool vertical, int length) {
    const BMAP* track = slider.track;
    if (length != 0) {
        slider.length = length;
        slider.vertical = vertical;
    } else {
        // A square track, or none at all, makes the slider horizontal.
        slider.vertical = track && track->width < track->height;
    }
    if (slider.vertical) {
        if (length == 0 && track) {
            slider.length = track->height;
            // Half the difference in width centres the track: a knob 20 wide over a track 8 wide
            // puts it 6 pixels to the right. A track wider than the knob gets a negative offset.
            slider.track_x = (slider.knob_width - track->width) / 2;
            slider.track_y = 0;
        }
        // The knob stays within the length, so it can move by the length less its own size: 100
        // pixels with a knob of 20 leave 80. The sign of the length gives only the direction and
        // is dropped here.
        slider.travel = Int_Abs(slider.length) - slider.knob_height;
    } else {
        if (length == 0 && track) {
            slider.length = track->width;
            slider.track_y = (slider.knob_height - track->height) / 2;
            slider.track_x = 0;
        }
        slider.travel = Int_Abs(slider.length) - slider.knob_width;
    }
    // Without a range or a way to travel there is no scale.
    const int64_t range = int64_t{slider.max} - slider.min;
    // Both values are divisors below, so either being 0 must end the calculation here.
    if (range == 0 || slider.travel == 0) {
        slider.pixels_per_unit = slider.units_per_pixel = 0;
        return;
    }
    // A tiny range over a long travel, or the reverse, can exceed what a var holds; it is limited
    // instead of wrapping round.
    const auto to_var = [](int64_t value) { return static_cast<var>(std::clamp<int64_t>(value, kVarMin, kVarMax)); };
    // The shifts amount to ten fraction bits. With a raw range of 51200, which is 50 units, and a
    // travel of 100 pixels, this gives 2048, or 2 pixels per unit, and the next line gives 512, or
    // half a unit per pixel. The work is done in 64 bits because a travel of 2048 shifted by 20
    // already exceeds a signed 32-bit number.
    slider.pixels_per_unit = to_var((int64_t{slider.travel} << 20) / range);
    slider.units_per_pixel = to_var((range << 10) / (int64_t{slider.travel} << 10));
}

PanelSlider* Pan_AddSlider(PANEL* panel, int number, int x, int y, bool vertical, BMAP* track, BMAP* knob, var min,
                           var max, void* value, int length) {
    PanelSlider* slider = panel ? AddTo(panel->sliders, number, "PNE") : nullptr;
    if (!slider) return nullptr;
    slider->x = x;
    slider->y = y;
    slider->min = min;
    slider->max = max;
    slider->knob = knob;
    // With an explicit length the `track` argument is not stored, so an overwritten slider keeps
    // the track it had.
    if (length == 0) slider->track = track;
    VarRef_Set(slider->value, value);
    if (knob) {
        slider->knob_width = knob->width;
        slider->knob_height = knob->height;
    }
    // Comes last because it works from the range, knob size and track stored above.
    Pan_SetSliderScale(*slider, vertical, length);
    return slider;
}

PanelWindow* Pan_AddWindow(PANEL* panel, int number, int x, int y, int width, int height, BMAP* bitmap, void* offset_x,
                           void* offset_y) {
    PanelWindow* window = panel ? AddTo(panel->windows, number, "PNE") : nullptr;
    if (!window) return nullptr;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    window->bitmap = bitmap;
    // A null offset is allowed and reads as 0, which shows the bitmap from its edge.
    VarRef_Set(window->offset_x, offset_x);
    VarRef_Set(window->offset_y, offset_y);
    return window;
}

PanelNeedle* Pan_AddNeedle(PANEL* panel, int number, int x, int y, BMAP* bitmap, int center_x, int center_y,
                           var start_angle, var min, var max, void* value) {
    PanelNeedle* needle = panel ? AddTo(panel->needles, number, "PNE") : nullptr;
    if (!needle) return nullptr;
    needle->x = x;
    needle->y = y;
    needle->bitmap = bitmap;
    needle->center_x = center_x;
    needle->center_y = center_y;
    needle->start_angle = start_angle;
    needle->min = min;
    needle->max = max;
    VarRef_Set(needle->value, value);
    return needle;
}

PanelBar* Pan_AddBar(PANEL* panel, int x, int y, int length, BMAP* bitmap, var factor, bool vertical) {
    // Bars are always appended, never overwritten. The new bar's value reference is empty and
    // reads 0 until the caller fills it in, since Pan_SetVar refuses bars.
    PanelBar* bar = panel ? AddTo(panel->bars, -1, "BAR") : nullptr;
    if (!bar) return nullptr;
    bar->x = x;
    bar->y = y;
    bar->length = length;
    bar->bitmap = bitmap;
    bar->factor = factor;
    bar->vertical = vertical;
    return bar;
}

bool Pan_SetPos(PANEL* panel, ElementKind kind, int number, int x, int y) {
    void* element = Pan_FindElement(panel, kind, number);
    if (!element) return false;
    // Bars keep their position one word earlier than the other kinds, which have a number there.
    const auto place = [&](auto* typed) {
        typed->x = x;
        typed->y = y;
    };
    switch (kind) {
        case ElementKind::kDigits: place(static_cast<PanelDigits*>(element)); break;
        case ElementKind::kBar: place(static_cast<PanelBar*>(element)); break;
        case ElementKind::kButton: place(static_cast<PanelButton*>(element)); break;
        case ElementKind::kSlider: place(static_cast<PanelSlider*>(element)); break;
        case ElementKind::kWindow: place(static_cast<PanelWindow*>(element)); break;
        // Also takes kinds above the last one, which Pan_FindElement has clamped to needles.
        default: place(static_cast<PanelNeedle*>(element)); break;
    }
    // Takes effect only while a side of the panel is still 0; a panel that has its size keeps it
    // wherever the element goes.
    Pan_ComputeSize(*panel);
    return true;
}

bool Pan_SetBmap(PANEL* panel, ElementKind kind, int number, int slot, BMAP* bitmap) {
    void* element = Pan_FindElement(panel, kind, number);
    if (!element) return false;
    switch (kind) {
        case ElementKind::kButton: {
            auto& button = *static_cast<PanelButton*>(element);
            if (slot == 0) {
                button.on = bitmap;
                // The on bitmap alone decides the button's size; the other three slots leave it
                // unchanged.
                button.width = bitmap ? bitmap->width : 0;
                button.height = bitmap ? bitmap->height : 0;
            } else if (slot == 1) {
                button.off = bitmap;
            } else if (slot == 2) {
                button.over = bitmap;
            } else if (slot == 3) {
                button.over_off = bitmap;
            }
            // An unknown slot changes nothing but still counts as success, because the button
            // exists.
            return true;
        }
        case ElementKind::kSlider: {
            auto& slider = *static_cast<PanelSlider*>(element);
            slider.knob = bitmap;
            slider.knob_width = bitmap ? bitmap->width : 0;
            slider.knob_height = bitmap ? bitmap->height : 0;
            return true;
        }
        case ElementKind::kWindow: static_cast<PanelWindow*>(element)->bitmap = bitmap; return true;
        case ElementKind::kNeedle: static_cast<PanelNeedle*>(element)->bitmap = bitmap; return true;
        default: return false;
    }
}

bool Pan_SetEvent(PANEL* panel, ElementKind kind, int number, int slot, void* function) {
    // The kind is tested before the search, since the cast holds only for buttons. A null
    // `function` is stored like any other and so clears the event.
    auto* button =
        kind == ElementKind::kButton ? static_cast<PanelButton*>(Pan_FindElement(panel, kind, number)) : nullptr;
    if (!button) return false;
    if (slot == 0) button->click = function;
    if (slot == 1) button->leave = function;
    if (slot == 2) button->touch = function;
    return true;
}

bool Pan_SetVar(PANEL* panel, ElementKind kind, int number, int slot, void* address) {
    // A null address is refused before the search, so a reference cannot be cleared this way.
    void* element = address ? Pan_FindElement(panel, kind, number) : nullptr;
    if (!element) return false;
    switch (kind) {
        // VarRef_Set drops the string flag, so a display that showed a STRING shows a number from
        // now on.
        case ElementKind::kDigits: VarRef_Set(static_cast<PanelDigits*>(element)->value, address); return true;
        case ElementKind::kSlider: VarRef_Set(static_cast<PanelSlider*>(element)->value, address); return true;
        case ElementKind::kNeedle: VarRef_Set(static_cast<PanelNeedle*>(element)->value, address); return true;
        case ElementKind::kWindow: {
            auto& window = *static_cast<PanelWindow*>(element);
            if (slot == 0) VarRef_Set(window.offset_x, address);
            if (slot == 1) VarRef_Set(window.offset_y, address);
            return true;
        }
        default: return false;
    }
}

bool Pan_ButtonState(PANEL* panel, int number, int state) {
    auto* button = static_cast<PanelButton*>(Pan_FindElement(panel, ElementKind::kButton, number));
    if (!button) return false;
    if (state == 0) {
        if (button->state == kButtonToggleOn) button->state = kButtonToggleOff;
        if (button->state == kButtonRadioOn) button->state = kButtonRadioOff;
    } else if (state == 1) {
        if (button->state == kButtonToggleOff) button->state = kButtonToggleOn;
        if (button->state == kButtonRadioOff) {
            // All radio buttons of a panel form one group. The others are switched off before this
            // one is switched on, or the loop would switch it off again.
            ForEach(panel->buttons, [](PanelButton& other) {
                if (other.state == kButtonRadioOn) other.state = kButtonRadioOff;
            });
            button->state = kButtonRadioOn;
        }
    }
    // Push buttons match neither state, so for them the answer is always false.
    return button->state == kButtonToggleOn || button->state == kButtonRadioOn;
}

void Pan_ComputeSize(PANEL& panel) {
    // If just one side is set, both are computed and the given one is lost: 200 by 0 with a bitmap
    // of 64 by 32 becomes 64 by 32.
    if (panel.size_x != 0 && panel.size_y != 0) return;
    if (panel.bmap) {
        panel.size_x = Var_FromInt(panel.bmap->width);
        panel.size_y = Var_FromInt(panel.bmap->height);
        return;
    }
    int32_t min_x = kUnsizedMin, min_y = kUnsizedMin, max_x = kUnsizedMax, max_y = kUnsizedMax;
    const auto extend = [&](int32_t x, int32_t y, int32_t right, int32_t bottom) {
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, right);
        max_y = std::max(max_y, bottom);
    };
    ForEach(panel.buttons, [&](const PanelButton& b) { extend(b.x, b.y, b.x + b.width, b.y + b.height); });
    ForEach(panel.sliders, [&](const PanelSlider& s) {
        if (s.vertical) {
            extend(s.x, s.y, s.x + s.knob_width, s.y + s.length);
        } else {
            extend(s.x, s.y, s.x + s.length, s.y + s.knob_height);
        }
    });
    // The size reaches from the panel's origin, not from the nearest element.
    if (max_x > min_x && max_y > min_y) {
        // A single button at 10, 20 that measures 30 by 40 gives a size of 40 by 60. The minimum
        // serves only to tell whether there is any extent; without one the size stays as it was.
        panel.size_x = Var_FromInt(max_x);
        panel.size_y = Var_FromInt(max_y);
    }
}

void Pan_ResetButtonCounters(PANEL& panel) {
    ForEach(panel.buttons, [](PanelButton& button) { button.counter = 0; });
}

void Pan_FreeElements(PANEL& panel) {
    // Must run before the number displays are freed, because it walks their list. Bitmaps held for
    // the panel are not released here but in Pan_Remove.
    FreeOwnedFormats(panel);
    FreeList(panel.digits);
    FreeList(panel.bars);
    FreeList(panel.windows);
    FreeList(panel.buttons);
    FreeList(panel.needles);
    FreeList(panel.sliders);
}

void Pan_HoldBitmap(const PANEL* panel, BMAP* bitmap) {
    // Only records the reference, which the caller must already have taken. Each call adds an
    // entry, and so one release later.
    if (panel && bitmap) panels.held_bitmaps.emplace(panel, bitmap);
}

void Pan_Remove(PANEL* panel) {
    if (Obj_Kind(panel) != ObjectKind::kPanel || !Layer_IsListed(panel)) return;
    Pan_FreeElements(*panel);
    // The bitmaps are copied out and their entries erased before any release. If a release leads
    // to Pans_ForgetBitmap, which erases from the same map, no iterator is in use.
    std::vector<BMAP*> held;
    const auto [first, last] = panels.held_bitmaps.equal_range(panel);
    for (auto it = first; it != last; ++it) held.push_back(it->second);
    panels.held_bitmaps.erase(panel);
    Syn_ClearRefs(panel);
    // Whatever needs the panel comes before this call; afterwards only the local list of bitmaps
    // is used.
    Layer_Remove(panel->head);
    for (BMAP* bitmap : held) Bmap_Release(bitmap);
}

void Pans_ForgetBitmap(const BMAP* bitmap) {
    for (LayerHead* head : Layer_List()) {
        // The layer list mixes kinds of objects, and the cast below is right only for panels.
        if (head->kind != kLayerKindPanel) continue;
        auto& panel = *reinterpret_cast<PANEL*>(head);
        for (BMAP** field : {&panel.bmap, &panel.mouse_map, &panel.target_map}) ForgetIn(*field, bitmap);
        ForEach(panel.bars, [&](PanelBar& bar) { ForgetIn(bar.bitmap, bitmap); });
        ForEach(panel.windows, [&](PanelWindow& window) { ForgetIn(window.bitmap, bitmap); });
        ForEach(panel.needles, [&](PanelNeedle& needle) { ForgetIn(needle.bitmap, bitmap); });
        ForEach(panel.sliders, [&](PanelSlider& slider) {
            ForgetIn(slider.knob, bitmap);
            ForgetIn(slider.track, bitmap);
        });
        ForEach(panel.buttons, [&](PanelButton& button) {
            for (BMAP** field : {&button.on, &button.off, &button.over, &button.over_off}) ForgetIn(*field, bitmap);
        });
    }
    // Panels must not release a bitmap that is already gone, so their entries for it are dropped
    // without a release.
    std::erase_if(panels.held_bitmaps, [&](const auto& entry) { return entry.second == bitmap; });
}

void Pans_ForgetFont(const FONT* font) {
    for (LayerHead* head : Layer_List()) {
        if (head->kind != kLayerKindPanel) continue;
        ForEach(reinterpret_cast<PANEL*>(head)->digits, [&](PanelDigits& digits) {
            // The default font is not put in its place; the field stays null until a new font is
            // set.
            if (digits.font == font) digits.font = nullptr;
        });
    }
}

void Pans_ForgetString(const STRING* string) {
    for (LayerHead* head : Layer_List()) {
        if (head->kind != kLayerKindPanel) continue;
        ForEach(reinterpret_cast<PANEL*>(head)->digits, [&](PanelDigits& digits) {
            // The mark of ownership goes with the pointer, because the STRING is already being
            // removed and FreeOwnedFormats must not remove it again.
            if (digits.format == string) {
                digits.format = kDefaultDigitsFormat;
                digits.owns_format = 0;
            }
            // An indirect reference holds the address of a pointer, not of the STRING, so it
            // stays; VarRef_String checks what it leads to at each reading.
            if ((digits.value.flags & kRefString) && !(digits.value.flags & kRefIndirect) &&
                digits.value.address == string) {
                digits.value.address = nullptr;
            }
        });
    }
}

void Pans_ForgetMemory(const void* object, size_t size) {
    const auto* begin = static_cast<const std::byte*>(object);
    // A reference through a pointer goes with the object when the pointer lies inside it, and stays when a script's
    // variable holds the pointer.
    const auto forget = [&](VarRef& ref) {
        // The address of a constant is really a number, which could fall inside the object's range
        // by chance.
        if (ref.flags & kRefConstant) return;
        const auto* address = static_cast<const std::byte*>(ref.address);
        // The end is exclusive: an object of 124 bytes at 1000 covers 1000 to 1123. VarRef_Set
        // also clears the flags, leaving a plain null reference that reads 0 and has no target.
        if (address >= begin && address < begin + size) VarRef_Set(ref, nullptr);
    };
    for (LayerHead* head : Layer_List()) {
        if (head->kind != kLayerKindPanel) continue;
        auto& panel = *reinterpret_cast<PANEL*>(head);
        ForEach(panel.digits, [&](PanelDigits& digits) { forget(digits.value); });
        ForEach(panel.bars, [&](PanelBar& bar) { forget(bar.value); });
        ForEach(panel.sliders, [&](PanelSlider& slider) { forget(slider.value); });
        ForEach(panel.needles, [&](PanelNeedle& needle) { forget(needle.value); });
        ForEach(panel.windows, [&](PanelWindow& window) {
            forget(window.offset_x);
            forget(window.offset_y);
        });
    }
}

void Pan_Insert(PANEL& panel) {
    // A panel with both sides set is not measured again, so after its elements change, a side must
    // be set to 0 for a new size to be found.
    Pan_ComputeSize(panel);
    Layer_Insert(panel.head);
}

}  // namespace tesmar
