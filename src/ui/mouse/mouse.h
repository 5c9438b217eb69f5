// The engine's mouse pointer: which panel it is over, what its buttons do to buttons and sliders there, the touch,
// release and click events of panels and entities, and the pointer bitmap drawn at the end of the frame.
#pragma once

namespace tesmar {

struct ENTITY;
struct PANEL;

/// Once in each layer pass, before anything is drawn. May call scripts.
void Mouse_Update();

/// Draws the pointer bitmap at `mouse_pos`, unless the device shows it as a hardware cursor.
void Mouse_DrawPointer();

/// Forgets the panels and entities under the mouse.
void Mouse_ResetPointers();

/// Starts afresh: no panel or entity under the mouse and no buttons held.
void Mouse_Reset();

/// Forget a panel or entity that is about to be removed.
void Mouse_ForgetPanel(const PANEL* panel);
void Mouse_ForgetEntity(const ENTITY* entity);

}  // namespace tesmar
