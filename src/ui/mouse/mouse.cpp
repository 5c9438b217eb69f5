// Each layer pass finds the topmost visible panel under the mouse, lets its buttons and sliders take the mouse, and
// otherwise hands touches and clicks to the entity under the mouse or to `on_click`.
//
// Event functions run in the middle of this and may remove panels, even the one being handled. A removed panel is
// forgotten by the layer list's listener, and every step checks that its panel is still listed.
#include "ui/mouse/mouse.h"

#include <algorithm>

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/device/cursor.h"
#include "gfx/device/device.h"
#include "gfx/draw/quad.h"
#include "script/events/event_slots.h"
#include "script/events/input_state.h"
#include "script/run/calls.h"
#include "ui/panel/panel.h"
#include "world/entity/entity.h"
#include "world/entity/entity_flags.h"

namespace tesmar {
namespace {

enum EventType : var {
    kEventClickUp = 14 * kVarOne,
    kEventButtonUp = 15 * kVarOne,
    kEventTouch = 16 * kVarOne,
    kEventRelease = 17 * kVarOne,
    kEventClick = 18 * kVarOne,
    kEventRightClick = 19 * kVarOne,
};

enum class Click { kNone, kPressed, kReleased };

constexpr uint32_t kTouchClickable = 0x800;
constexpr uint32_t kTouchPanel = 0x400;
constexpr int kPressedFrames = 2;
constexpr int kOverFrames = 3;
constexpr int kLeaveFrames = 2;

struct MouseState {
    Click left = Click::kNone;
    Click right = Click::kNone;
    var was_left = 0;
    var was_right = 0;
    var x = 0, y = 0;  ///< of the hot spot, in screen pixels
    PANEL* previous_panel = nullptr;
    ENTITY* previous_entity = nullptr;
};
MouseState mouse;

bool IsListedPanel(const PANEL* panel) { return panel && Layer_IsListed(panel); }

/// A press since the last pass is a click even where the button was held in that pass: the input update hands a burst
/// of clicks over one a frame, and keeps the button down in between.
Click ClickOf(var held, var& was_held, bool pressed) {
    const Click click = pressed || (was_held == 0 && held != 0) ? Click::kPressed
                        : was_held != 0 && held == 0            ? Click::kReleased
                                                                : Click::kNone;
    was_held = held;
    return click;
}

/// Whether the point lies in the rectangle, edges included, after scaling the rectangle by the `var`s.
bool Rect_ContainsScaled(int x, int y, int left, int top, int width, int height, var scale_x, var scale_y) {
    const auto scaled = [](int value, var scale) { return static_cast<int>((int64_t{value} * scale) >> 10); };
    left = scaled(left, scale_x);
    width = scaled(width, scale_x);
    top = scaled(top, scale_y);
    height = scaled(height, scale_y);
    return left <= x && x <= left + width && top <= y && y <= top + height;
}

bool PanelContains(const PANEL& panel, var x, var y) {
    const int64_t width = (int64_t{panel.size_x} * Int_Abs(panel.scale_x) + kVarOne / 2) >> 10;
    const int64_t height = (int64_t{panel.size_y} * Int_Abs(panel.scale_y) + kVarOne / 2) >> 10;
    return panel.head.pos_x <= x && x <= panel.head.pos_x + width && panel.head.pos_y <= y &&
           y <= panel.head.pos_y + height;
}

PANEL* PanelUnderMouse() {
    PANEL* found = nullptr;
    for (LayerHead* head : Layer_List()) {
        if (head->kind != kLayerKindPanel || !(head->flags & kLayerVisible)) continue;
        auto* panel = reinterpret_cast<PANEL*>(head);
        if ((head->flags & PanelFlag::NOMOUSE) || panel->target_map) continue;
        if (panel->size_x == 0 || panel->size_y == 0) continue;
        if (PanelContains(*panel, mouse.x, mouse.y)) found = panel;
    }
    return found;
}

/// Calls an element's function with its number from 1 and the panel.
void CallElement(void* function, var event_type, int number, PANEL* panel) {
    if (function) Script_CallEvent(function, event_type, Var_FromInt(number + 1), Script_Value(panel));
}

void LeaveButton(PANEL* panel, PanelButton& button) {
    const bool was_over = button.counter < 0;
    button.counter = 0;
    if (was_over) CallElement(button.leave, kEventRelease, button.number, panel);
}

void PressButton(PANEL* panel, PanelButton& button) {
    var event = kEventClick;
    switch (button.state) {
        case kButtonToggleOff: button.state = kButtonToggleOn; break;
        case kButtonToggleOn:
            button.state = kButtonToggleOff;
            event = kEventClickUp;
            break;
        case kButtonRadioOff:
            for (PanelButton* other = panel->buttons; other; other = other->next) {
                if (other->state == kButtonRadioOn) other->state = kButtonRadioOff;
            }
            button.state = kButtonRadioOn;
            event = kEventClickUp;
            break;
        default: break;
    }
    button.counter = kPressedFrames;
    CallElement(button.click, event, button.number, panel);
}

void HitButton(PANEL* panel, PanelButton& button) {
    engine.me = engine.you = nullptr;
    const bool held = Input_State().held.mouse_left != 0;
    if (mouse.left == Click::kPressed) {
        PressButton(panel, button);
    } else if (mouse.left == Click::kReleased) {
        button.counter = -kLeaveFrames;
        CallElement(button.leave, kEventButtonUp, button.number, panel);
    } else if (!held) {
        const bool first_touch = button.counter == 0;
        button.counter = -kOverFrames;
        if (first_touch) CallElement(button.touch, kEventTouch, button.number, panel);
    } else {
        button.counter = kPressedFrames;
    }
}

/// The mouse is not on the panel, even where it lies under another one: each of its buttons is left. A function
/// that removes the panel frees its buttons, so the next one is taken before the call, and the walk ends there.
void LeaveButtons(PANEL* panel) {
    for (PanelButton* button = panel->buttons; button && IsListedPanel(panel);) {
        PanelButton* next = button->next;
        LeaveButton(panel, *button);
        button = next;
    }
}

bool MouseButtons(PANEL* panel, int x, int y) {
    for (PanelButton* button = panel->buttons; button && IsListedPanel(panel);) {
        if (ev::mouse_valid != 0 && Rect_ContainsScaled(x, y, button->x, button->y, button->width, button->height,
                                                        Int_Abs(panel->scale_x), Int_Abs(panel->scale_y))) {
            HitButton(panel, *button);
            return true;
        }
        PanelButton* next = button->next;
        LeaveButton(panel, *button);
        button = next;
    }
    return false;
}

void ClampSlider(PanelSlider& slider) {
    if (var* value = VarRef_Target(slider.value))
        *value = std::clamp(*value, slider.min, std::max(slider.min, slider.max));
}

bool MouseSliders(PANEL* panel, int x, int y) {
    if (Input_State().held.mouse_left == 0) return false;
    for (PanelSlider* slider = panel->sliders; slider; slider = slider->next) {
        const int length = Int_Abs(slider->length);
        const bool vertical = slider->vertical != 0;
        const bool hit = Rect_ContainsScaled(x, y, slider->x, slider->y, vertical ? slider->knob_width : length,
                                             vertical ? length : slider->knob_height, Int_Abs(panel->scale_x),
                                             Int_Abs(panel->scale_y));
        if (hit) {
            const var scale = vertical ? panel->scale_y : panel->scale_x;
            const double s = std::max(Int_Abs(scale), kVarOne) / 1024.0;
            const int along = vertical ? y : x;
            const int start =
                (vertical ? slider->y : slider->x) + ((vertical ? slider->knob_height : slider->knob_width) >> 1);
            int pixels = Int_Truncate(along - start * s);
            if (slider->length < 0) pixels = slider->travel - pixels;
            if (var* value = VarRef_Target(slider->value)) {
                *value = Var_Add(slider->min, Int_Truncate(int64_t{slider->units_per_pixel} * pixels / s));
            }
        }
        ClampSlider(*slider);
        if (hit) return true;
    }
    return false;
}

/// Lets the panel's buttons and sliders take the mouse; true if one did.
bool Pan_MouseElements(PANEL* panel) {
    if (ev::mouse_mode == 0 || !IsListedPanel(panel) || panel->target_map) return false;
    const int x = Var_ToInt(mouse.x - panel->head.pos_x);
    const int y = Var_ToInt(mouse.y - panel->head.pos_y);
    if (MouseButtons(panel, x, y)) return true;
    return IsListedPanel(panel) && MouseSliders(panel, x, y);
}

void CallEntity(ENTITY* entity, uint32_t enable, var event_type) {
    if (entity && (entity->emask & enable) && entity->event) {
        Script_CallEntityEvent(entity->event, entity, nullptr, event_type);
    }
}

void TouchEntities() {
    ENTITY* entity = engine.mouse_ent;
    if (entity == mouse.previous_entity) return;
    ENTITY* previous = mouse.previous_entity;
    mouse.previous_entity = entity;
    CallEntity(previous, EntEvent::ENABLE_RELEASE, kEventRelease);
    // A release event that removes the touched entity, or loads a level or a game, takes it off `mouse_ent`.
    if (engine.mouse_ent == entity) CallEntity(entity, EntEvent::ENABLE_TOUCH, kEventTouch);
}

void Click(PANEL* panel) {
    engine.me = engine.you = nullptr;
    if (IsListedPanel(panel) && panel->event) {
        Script_CallEvent(panel->event, kEventClick, Script_Value(panel), 0);
    } else if (engine.mouse_ent && (engine.mouse_ent->emask & EntEvent::ENABLE_CLICK)) {
        CallEntity(engine.mouse_ent, EntEvent::ENABLE_CLICK, kEventClick);
    } else if (Events().on_click) {
        Script_Call(Events().on_click);
    }
}

void RightClick(PANEL* panel) {
    if (IsListedPanel(panel) && panel->event) {
        if (ev::enable_mouse >= 2 * kVarOne) Script_CallEvent(panel->event, kEventRightClick, Script_Value(panel), 0);
    } else {
        CallEntity(engine.mouse_ent, EntEvent::ENABLE_RIGHTCLICK, kEventRightClick);
    }
}

void Layers_Mouse() {
    InputState& input = Input_State();
    mouse.left = ClickOf(input.held.mouse_left, mouse.was_left, input.mouse_presses & kMousePressLeft);
    mouse.right = ClickOf(input.held.mouse_right, mouse.was_right, input.mouse_presses & kMousePressRight);
    input.mouse_presses = 0;
    mouse.previous_panel = engine.mouse_panel;
    engine.mouse_panel = PanelUnderMouse();

    // The panel that the mouse has left hears it first, so that a leave comes before the next panel's touch, also
    // when a button of that panel takes the mouse.
    if (mouse.previous_panel && mouse.previous_panel != engine.mouse_panel) LeaveButtons(mouse.previous_panel);
    PANEL* panel = engine.mouse_panel;
    if (panel) {
        if (panel->mouse_map) Cursor_SetPointerBitmap(panel->mouse_map);
        if (panel->event) engine.mouse_ent = nullptr;
        if (Pan_MouseElements(panel)) {
            engine.mouse_ent = nullptr;
            return;
        }
    }
    if (ev::enable_mouse == 0 || ev::mouse_valid == 0) return;
    TouchEntities();
    panel = engine.mouse_panel;
    if (mouse.left == Click::kPressed) Click(panel);
    if (mouse.right == Click::kPressed) RightClick(engine.mouse_panel);
}

}  // namespace

void Mouse_Update() {
    if (ev::mouse_mode == 0) {
        Cursor_SetPointerBitmap(nullptr);
        return;
    }
    const int width = std::max(Video_Width(), 1), height = std::max(Video_Height(), 1);
    ev::mouse_pos.x = std::clamp(ev::mouse_pos.x, 0, Var_FromInt(width - 1));
    ev::mouse_pos.y = std::clamp(ev::mouse_pos.y, 0, Var_FromInt(height - 1));
    mouse.x = Var_Add(ev::mouse_pos.x, ev::mouse_spot.x);
    mouse.y = Var_Add(ev::mouse_pos.y, ev::mouse_spot.y);
    Cursor_SetPointerBitmap(engine.mouse_map);
    Layers_Mouse();
}

void Mouse_DrawPointer() {
    if (ev::mouse_mode == 0) return;
    const ENTITY* entity = engine.mouse_ent;
    if (entity && (entity->emask & EntEvent::ENABLE_CLICK)) {
        ev::touch_state |= kTouchClickable;
    } else {
        ev::touch_state &= ~kTouchClickable;
    }
    ev::touch_state &= ~kTouchPanel;
    BMAP* pointer = Cursor_PointerBitmap();
    if (!pointer || ev::mouse_sync != 0) return;
    Draw_Quad({.x = Var_ToFloat(ev::mouse_pos.x),
               .y = Var_ToFloat(ev::mouse_pos.y),
               .bitmap = pointer,
               .flags = kQuadOpaqueAlpha | kQuadOverlay});
}

void Mouse_ResetPointers() {
    mouse.previous_entity = nullptr;
    mouse.previous_panel = nullptr;
    engine.mouse_ent = nullptr;
    engine.mouse_panel = nullptr;
}

void Mouse_Reset() {
    mouse = {};
    Cursor_SetPointerBitmap(nullptr);
    Mouse_ResetPointers();
}

void Mouse_ForgetPanel(const PANEL* panel) {
    if (engine.mouse_panel == panel) engine.mouse_panel = nullptr;
    if (mouse.previous_panel == panel) mouse.previous_panel = nullptr;
}

void Mouse_ForgetEntity(const ENTITY* entity) {
    if (mouse.previous_entity == entity) mouse.previous_entity = nullptr;
}

}  // namespace tesmar
