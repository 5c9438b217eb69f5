// Event slots: one function value for each key, button and engine event. Scripts assign them; whoever sees the event
// calls the slot through script/run/calls.h, which does nothing for an empty one.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "script/events/input_state.h"

namespace tesmar {

struct EventSlots {
    PerInput<void*> input;
    void* on_anykey = nullptr;
    void* on_click = nullptr;
    void* on_mouse_stop = nullptr;
    void* on_close = nullptr;
    void* on_load = nullptr;
    void* on_level = nullptr;
    void* on_server = nullptr;
    void* on_client = nullptr;
    void* on_d3d_lost = nullptr;
    void* on_d3d_reset = nullptr;
    void* render_sky = nullptr;
    void* render_world = nullptr;
    void* render_entities = nullptr;
    void* render_solid = nullptr;
    void* on_exit = nullptr;
    void* on_frame = nullptr;
    void* on_message = nullptr;  ///< a window procedure: the engine's own until a program replaces it
    void* on_maximize = nullptr;
    void* on_minimize = nullptr;
    void* on_resize = nullptr;
    void* on_string = nullptr;
    void* on_join = nullptr;
    void* on_leave = nullptr;
    void* on_sendpacket = nullptr;
    void* on_receivepacket = nullptr;
    void* on_scanmessage = nullptr;
};

/// The slots.
EventSlots& Events();

/// The slot of that name, or null. A WDL script cannot name on_frame, on_exit and on_message.
void** Event_SlotByName(std::string_view name);

/// Empties every slot but on_message.
void Event_ClearSlots();

/// Fills the 135 words of the engine variable block that point to the slots.
void Event_SlotPointers(std::span<void**> table);

/// Calls `bind` with the name and address of every state variable and event slot that Quill programs see.
void Quill_RegisterInputVariables(const std::function<void(const char* name, void* address)>& bind);

/// Writes the event function section of a saved game.
void Event_SaveSlots();

/// Reads the event function section.
void Event_LoadSlots();

/// Reads past that section, changing nothing; false if a slot names no function of the script.
bool Event_CheckSlots();

}  // namespace tesmar
