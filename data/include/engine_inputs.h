// Keys and buttons, and the event slots.

// 1 while the key or button is down
extern var key_bksp, key_enter, key_esc, key_alt, key_ctrl, key_shiftl, key_shiftr, key_space, key_tab, key_f1,
    key_f2, key_f3, key_f4, key_f5, key_f6, key_f7, key_f8, key_f9, key_f10, key_f11, key_f12, key_a, key_b, key_c,
    key_d, key_e, key_f, key_g, key_h, key_i, key_j, key_k, key_l, key_m, key_n, key_o, key_p, key_q, key_r, key_s,
    key_t, key_u, key_v, key_w, key_x, key_y, key_z, key_cuu, key_cud, key_cur, key_cul, key_pgup, key_pgdn, key_home,
    key_end, key_ins, key_del, key_car, key_cal, key_slash, key_equals, key_period, key_comma, key_brackl, key_brackr,
    key_semic, key_bksl, key_apos, key_minusc, key_grave, key_caps, key_scrlk, key_plus, key_sz, key_ae, key_ue,
    key_oe, key_1, key_2, key_3, key_4, key_5, key_6, key_7, key_8, key_9, key_0, key_pause;
extern var mouse_left, mouse_right, mouse_middle;
extern var joy_1, joy_2, joy_3, joy_4, joy_5, joy_6, joy_7, joy_8, joy_9, joy_10, joy_11, joy_12;
extern var joy2_1, joy2_2, joy2_3, joy2_4, joy2_5, joy2_6, joy2_7, joy2_8, joy2_9, joy2_10, joy2_11, joy2_12;

// Assign a function to a slot, or give it the name of the slot followed by "_event".
typedef void* EVENT_SLOT;

// Called when the key or button goes down
extern EVENT_SLOT on_bksp, on_enter, on_esc, on_alt, on_ctrl, on_shiftl, on_shiftr, on_space, on_tab, on_f1, on_f2,
    on_f3, on_f4, on_f5, on_f6, on_f7, on_f8, on_f9, on_f10, on_f11, on_f12, on_a, on_b, on_c, on_d, on_e, on_f, on_g,
    on_h, on_i, on_j, on_k, on_l, on_m, on_n, on_o, on_p, on_q, on_r, on_s, on_t, on_u, on_v, on_w, on_x, on_y, on_z,
    on_cuu, on_cud, on_cur, on_cul, on_pgup, on_pgdn, on_home, on_end, on_ins, on_del, on_car, on_cal, on_slash,
    on_equals, on_period, on_comma, on_brackl, on_brackr, on_semic, on_bksl, on_apos, on_minusc, on_grave, on_caps,
    on_scrlk, on_plus, on_sz, on_ae, on_ue, on_oe, on_1, on_2, on_3, on_4, on_5, on_6, on_7, on_8, on_9, on_0,
    on_pause;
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
