// Keys and buttons, and the event slots. The keys are in engine_keys.h, which the key list makes.

#include <runtime.h>

// Assign a function to a slot, or give it the name of the slot followed by "_event".
typedef void* EVENT_SLOT;

#include <engine_keys.h>

// 1 while the button is down
extern var mouse_left, mouse_right, mouse_middle;
extern var joy_1, joy_2, joy_3, joy_4, joy_5, joy_6, joy_7, joy_8, joy_9, joy_10, joy_11, joy_12;
extern var joy2_1, joy2_2, joy2_3, joy2_4, joy2_5, joy2_6, joy2_7, joy2_8, joy2_9, joy2_10, joy2_11, joy2_12;

// Called when the button goes down
extern EVENT_SLOT on_mouse_left, on_mouse_right, on_mouse_middle;
extern EVENT_SLOT on_joy1, on_joy2, on_joy3, on_joy4, on_joy5, on_joy6, on_joy7, on_joy8, on_joy9, on_joy10, on_joy11,
    on_joy12;
extern EVENT_SLOT on_joy2_1, on_joy2_2, on_joy2_3, on_joy2_4, on_joy2_5, on_joy2_6, on_joy2_7, on_joy2_8, on_joy2_9,
    on_joy2_10, on_joy2_11, on_joy2_12;
extern EVENT_SLOT on_anykey, on_click, on_mouse_stop;

// The engine and its window
extern EVENT_SLOT on_frame, on_level, on_load, on_exit, on_close, on_message, on_maximize, on_minimize, on_resize;

// Rendering
extern EVENT_SLOT on_d3d_lost, on_d3d_reset, render_sky, render_world, render_entities, render_solid;

// Multiplayer
extern EVENT_SLOT on_server, on_client, on_sendpacket, on_receivepacket, on_scanmessage;
