// The event slots: see event_slots.h. The engine variable block and saved games each fix an order of their own.
#include "script/events/event_slots.h"

#include <algorithm>
#include <vector>

#include "base/text.h"
#include "core/files/save_buffer.h"
#include "core/state.h"
#include "script/function.h"

namespace tesmar {
namespace {

// Keeps one static set of event functions and reaches it in three ways: by name, by position in
// the engine variable block, and in the order of saved games. Name lookup, the block and
// registration for Quill walk Input_Names() first and then kEngineEvents. Saving, checking and
// loading share SlotsInSavedOrder(), so the three agree on the layout. Checking and loading each
// consume the section from the save buffer, so loading after a check needs the read position set
// back first.
constexpr int32_t kEmptySlot = -1;

EventSlots slots;

// The restriction applies in two places: kQuill hides an event from name lookup in WDL mode, and
// kWdl keeps it out of the registration for Quill.
enum class SeenBy { kBoth, kWdl, kQuill };

struct NamedSlot {
    const char* name;
    void** slot;
    SeenBy seen_by = SeenBy::kBoth;
};

/// The first of these follow the slots of the keys and buttons in the engine variable block, in this order.
/// interface/events.txt says when each is called and with what; the interface test holds it to this table.
constexpr NamedSlot kEngineEvents[] = {
    {"on_anykey", &slots.on_anykey},
    {"on_click", &slots.on_click},
    {"on_mouse_stop", &slots.on_mouse_stop},
    {"on_close", &slots.on_close},
    {"on_load", &slots.on_load},
    {"on_level", &slots.on_level},
    {"on_server", &slots.on_server},
    {"on_client", &slots.on_client},
    {"on_d3d_lost", &slots.on_d3d_lost},
    {"on_d3d_reset", &slots.on_d3d_reset},
    {"render_sky", &slots.render_sky},
    {"render_world", &slots.render_world},
    {"render_entities", &slots.render_entities},
    {"render_solid", &slots.render_solid},
    {"on_exit", &slots.on_exit, SeenBy::kQuill},
    {"on_frame", &slots.on_frame, SeenBy::kQuill},
    {"on_message", &slots.on_message, SeenBy::kQuill},
    {"on_maximize", &slots.on_maximize},
    {"on_minimize", &slots.on_minimize},
    {"on_resize", &slots.on_resize},
    {"on_sendpacket", &slots.on_sendpacket},
    {"on_receivepacket", &slots.on_receivepacket},
    {"on_scanmessage", &slots.on_scanmessage},
    {"on_string", &slots.on_string, SeenBy::kWdl},
    {"on_join", &slots.on_join, SeenBy::kWdl},
    {"on_leave", &slots.on_leave, SeenBy::kWdl},
};
// Counts the rows from on_anykey through on_resize. Rows added behind these do not affect the
// block; a row inserted among them shifts the words that follow.
constexpr size_t kEngineEventsInBlock = 20;

// The order is the file format, as no names are written: moving an entry would put functions of
// existing saved games into the wrong slots. It covers 128 keys, 24 joystick buttons and 26
// others, 178 in all. The packet events and on_scanmessage are not among them, so loading leaves
// those as they are.
std::vector<void**> SlotsInSavedOrder() {
    std::vector<void**> order;
    for (void*& slot : slots.input.keys) order.push_back(&slot);
    // The joysticks alternate button by button: indexes 0 and 12, then 1 and 13, up to 11 and 23.
    for (int button = 0; button < kJoystickButtons; ++button) {
        order.push_back(&slots.input.joystick_buttons[button]);
        order.push_back(&slots.input.joystick_buttons[kJoystickButtons + button]);
    }
    // clang-format off
    order.insert(order.end(), {
        &slots.input.mouse_left, &slots.input.mouse_middle, &slots.input.mouse_right, &slots.on_anykey, &slots.on_click,
        &slots.on_mouse_stop, &slots.on_load, &slots.on_level, &slots.on_string, &slots.on_server, &slots.on_client,
        &slots.on_join, &slots.on_leave, &slots.on_close, &slots.on_exit, &slots.on_frame, &slots.on_message,
        &slots.on_d3d_lost, &slots.on_d3d_reset, &slots.render_sky, &slots.render_world, &slots.render_entities,
        &slots.render_solid, &slots.on_maximize, &slots.on_minimize, &slots.on_resize});
    // clang-format on
    return order;
}

}  // namespace

EventSlots& Events() { return slots; }

void** Event_SlotByName(std::string_view name) {
    // Every name in both tables starts with one of these prefixes, so other names skip the search.
    if (!Str_StartsWith(name, "on_") && !Str_StartsWith(name, "render_")) return nullptr;
    for (const NamedInput& input : Input_Names()) {
        if (Str_EqualNoCase(input.event_name, name)) return slots.input.ByCode(input.code);
    }
    for (const NamedSlot& event : kEngineEvents) {
        if (!Str_EqualNoCase(event.name, name)) continue;
        return event.seen_by == SeenBy::kQuill && Engine_InMode(MODE_WDL) ? nullptr : event.slot;
    }
    return nullptr;
}

// The new value is built in full before the assignment, so the old on_message is read before it is
// overwritten. Members not named here take their null defaults.
void Event_ClearSlots() { slots = {.input = {}, .on_message = slots.on_message}; }

void Event_SlotPointers(std::span<void**> table) {
    const auto input_slot = [](const NamedInput& input) { return slots.input.ByCode(input.code); };
    // The 115 inputs come first and `rest` points just behind them, where the 20 engine events
    // follow. The table must have room for all 135, as nothing here checks its size. It receives
    // the addresses of the slots, so it stays valid when a script assigns another function.
    const auto rest = std::ranges::transform(Input_Names(), table.begin(), input_slot).out;
    std::ranges::transform(std::span(kEngineEvents).first(kEngineEventsInBlock), rest, &NamedSlot::slot);
}

void Quill_RegisterInputVariables(const std::function<void(const char* name, void* address)>& bind) {
    for (const NamedInput& input : Input_Names()) {
        bind(input.state_name.c_str(), Input_State().held.ByCode(input.code));
        bind(input.event_name.c_str(), slots.input.ByCode(input.code));
    }
    for (const NamedSlot& event : kEngineEvents) {
        if (event.seen_by != SeenBy::kWdl) bind(event.name, event.slot);
    }
}

void Event_SaveSlots() {
    for (void** slot : SlotsInSavedOrder()) {
        const int32_t handle = Func_ToHandle(*slot);
        // Func_ToHandle gives 0 for an empty slot and for a function without a handle; both are
        // stored as -1.
        SaveBuf_PutInt(handle ? handle : kEmptySlot);
    }
}

bool Event_CheckSlots() {
    // The slots serve only to count the reads, one integer each. The buffer's state is tested
    // before the handle, since a value from a failed read means nothing. The first bad entry ends
    // the check, leaving the rest of the section unread.
    return std::ranges::all_of(SlotsInSavedOrder(), [](void**) {
        const int32_t handle = SaveBuf_GetInt();
        return SaveBuf_Ok() && (handle == kEmptySlot || Func_FromHandle(handle));
    });
}

void Event_LoadSlots() {
    for (void** slot : SlotsInSavedOrder()) {
        // The -1 of an empty slot needs no test of its own: Func_FromHandle accepts only positive
        // handles on either of its paths, so it returns null.
        void* function = Func_FromHandle(SaveBuf_GetInt());
        // The window must keep a procedure, and the engine's own has no handle.
        if (function || slot != &slots.on_message) *slot = function;
    }
}

}  // namespace tesmar
