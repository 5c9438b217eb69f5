// The engine's own script, compiled ahead of every WDL main script. It gives a game its default keys and a console.
// A game replaces any of it by defining the same name or assigning the same event.

define TIME, TIME_STEP;
define BG_COLOR, SKY_COLOR;
define POINTER, MOUSE_CURSOR;
define REFRESH, D3D;
define LIGHTRED, RED;
define LIGHTGREEN, GREEN;
define LIGHTBLUE, BLUE;

ifdef HIRES;
var video_mode = 7;
endif;

var d3d_transform = 1;
var temp[5];
var nullvector[3] = 0, 0, 0;
var my_speed[3];
var _camera;  // 0 off, 1 carries the player, 2 flies free
string _tstr = "";

action _save {
    game_save(app_name, 1, SV_ALL - SV_INFO);
    beep();
}

action _load {
    game_load(app_name, 1);
}

var _sn = 0;  // the number of the next screenshot

action _sshot {
    file_for_screen("shot_", _sn);
    beep();
    _sn += 1;
}

// F4 ends the game only together with Alt.
action _exit {
    if (key_f4 == 0 || key_alt != 0) {
        sys_exit(NULL);
    }
}

// Goes to the next resolution that the device has, or with Shift to the one before.
action _toggle_video {
    var mode;
    var tries = 6;
    mode = video_mode;
    while (tries > 0) {
        if (key_shift) {
            mode -= 1;
        } else {
            mode += 1;
        }
        if (mode > 11) { mode = 6; }
        if (mode < 6) { mode = 11; }
        if (video_switch(mode, 0, 0)) { return; }
        tries -= 1;
    }
}

// Looks down on the camera from high above, in wire frame.
view map_view {
    layer = 1;
    roll = 270;
    tilt = -90;
    arc = 10;
    flags = WIREFRAME, NOCULL;
}

on_close = _exit;
on_f4 = _exit;
on_esc = _exit;
on_f2 = _save;
on_f3 = _load;
on_f5 = _toggle_video;
on_f6 = _sshot;

action _mv {
    if (map_view.visible) {
        map_view.visible = 0;
        return;
    }
    map_view.visible = 1;
    while (map_view.visible) {
        map_view.x = camera.x;
        map_view.y = camera.y;
        map_view.z = camera.z + 10000;
        wait(1);
    }
}

on_f11 = _tog_dbg;

// Alt+Enter changes between full screen (1) and window (2).
action _toggle_screen {
    if (key_alt == 0) { return; }
    if (video_switch(0, 0, 3 - video_screen) == 0) { beep(); }
}

on_enter = _toggle_screen;
on_f12 = _tog_sounds;
on_0 = _tog_mov;

var _mvol_old = 50;
var _svol_old = 50;

// Steps through: music off, all off, all on.
action _tog_sounds {
    if (sound_vol == 0) {
        sound_vol = _svol_old;
        midi_vol = _mvol_old;
        return;
    }
    if (midi_vol == 0) {
        _svol_old = sound_vol;
        sound_vol = 0;
    } else {
        _mvol_old = midi_vol;
        midi_vol = 0;
    }
}

ifdef WMB;
action main {
    _move_straight();
}
endif;

var _cam_dist[3] = -150, 0, 40;  // where the player camera sits, seen from the player
var _force[3];
var _aforce[3];
var _speed[3];
var _aspeed[3];
var _dist[3];

// Flies the camera with the keys, the mouse and the joystick; with _camera 1 it carries the player along.
action _move_straight {
    exclusive_global;
    if (run_mode > 1 && run_mode < 5) { _camera = 2; }
    while (_camera != 0) {
        _aforce.tilt = 5 * (key_pgup - key_pgdn + mouse_force.y);
        if (key_alt == 0) {
            _aforce.pan = -5 * (key_force.x + mouse_force.x + joy_force.x);
            _aforce.roll = 0;
        } else {
            _aforce.pan = 0;
            _aforce.roll = 5 * (key_force.x + mouse_force.x + joy_force.x);
        }
        vec_add(camera.pan, vec_accelerate(_dist, _aspeed, _aforce, 0.8));
        _force.x = 7 * (key_force.y + joy_force.y + mouse_right);
        _force.y = 3 * (key_comma - key_period);
        _force.z = 3 * (key_home - key_end);
        vec_accelerate(_dist, _speed, _force, 0.5);
        if (player != NULL && _camera == 1) {
            c_move(player, _dist, nullvector, IGNORE_PASSABLE + GLIDE);
            camera.genius = player;
            vec_set(player.pan, camera.pan);
            vec_set(camera.x, _cam_dist);
            vec_rotate(camera.x, camera.pan);
            vec_add(camera.x, player.x);
        } else {
            camera.genius = NULL;
            vec_rotate(_dist, camera.pan);
            vec_add(camera.x, _dist);
        }
        wait(1);
    }
}

// Steps through: camera off, player camera, free camera.
action _tog_mov {
    _camera += 1;
    if (_camera > 2) { _camera = 0; }
    if (_camera > 0) {
        beep();
        if (key_shift == 0) { _move_straight(); }
    }
}

text _debug_txt {
    pos_x = 2;
    pos_y = 2;
    layer = 999;
    strings = 2;
    string = debug_str, watch_str;
    flags = visible;
}

// The console: Tab opens it at the foot of the screen, Enter runs the line, and Esc closes it.
string _cstr[128];

text _ctxt {
    layer = 999;
    string = _cstr;
}

action _console {
    _ctxt.pos_x = 2;
    _ctxt.pos_y = screen_size.y - 10;
    _ctxt.visible = 1;
    inkey(_cstr);
    if (result == 13) {
        execute(_cstr);
    }
    _ctxt.visible = 0;
}

on_tab = _console;

var _dfps;
var _dtps;
var _dtlv;
var _dtcs;
var _dtac;
var _dsnd;
var _cang[3];

panel _dbg_pan {
    pos_x = 4;
    pos_y = 2;
    layer = 998;
    digits = 0, 0, " <%.0f>", _z4font, 1, screen_size.x;
    digits = 0, 10, "fps%5.0f", _z4font, 1, _dfps;
    digits = 0, 20, "pps%5.0fk", _z4font, 0.016, _dtps;
    digits = 0, 30, "x%7.0f", _z4font, 1, camera.x;
    digits = 0, 40, "y%7.0f", _z4font, 1, camera.y;
    digits = 0, 50, "z%7.0f", _z4font, 1, camera.z;
    digits = 0, 60, "pan%5.0f", _z4font, 1, _cang.pan;
    digits = 0, 70, "til%5.0f", _z4font, 1, _cang.tilt;
    digits = 0, 80, "rol%5.0f", _z4font, 1, _cang.roll;
    digits = 0, 90, "mx%6.0f", _z4font, 1, mouse_pos.x;
    digits = 0, 100, "my%6.0f", _z4font, 1, mouse_pos.y;
    digits = 65, 0, "ms/frame", _z4font, 0, _dfps;
    digits = 65, 10, "geo%5.1f", _z4font, 1, _dtlv;
    digits = 65, 20, "ent%5.1f", _z4font, 1, time_entities;
    digits = 65, 30, "par%5.1f", _z4font, 1, time_effects;
    digits = 65, 40, "mir%5.1f", _z4font, 1, time_portals;
    digits = 65, 50, "pan%5.1f", _z4font, 1, time_panels;
    digits = 65, 60, "ref%5.1f", _z4font, 1, time_update;
    digits = 65, 70, "srv%5.1f", _z4font, 1, _dtcs;
    digits = 65, 80, "fnc%5.1f", _z4font, 1, _dtac;
    digits = 65, 90, "phy%5.1f", _z4font, 1, time_physics;
    digits = 130, 0, "count of", _z4font, 0, _dfps;
    digits = 130, 10, "ent%5.0f", _z4font, 1, num_entities;
    digits = 130, 20, "vis%5.0f", _z4font, 1, num_visents;
    digits = 130, 30, "tri%5.0fk", *, 0.001, num_vistriangles;
    digits = 130, 40, "par%5.0f", _z4font, 1, num_particles;
    digits = 130, 50, "lit%5.0f", _z4font, 1, num_lights;
    digits = 130, 60, "snd%5.0f", _z4font, 1, _dsnd;
    digits = 130, 70, "fnc%5.0f", _z4font, 1, num_actions;
    digits = 130, 80, "bdy%5.0f", _z4font, 1, ph_num_bodies;
    digits = 130, 90, "con%5.0f", _z4font, 1, ph_num_contacts;
    digits = 200, 0, "memory kb", _z4font, 0, _dfps;
    digits = 200, 10, "nex%6.0f", _z4font, 1, nexus;
    digits = 200, 20, "geo%6.0f", _z4font, 1, d3d_texsurfs;
    digits = 200, 30, "sha%6.0f", _z4font, 1, d3d_texsmaps;
    digits = 200, 40, "ent%6.0f", _z4font, 1, d3d_texskins;
    digits = 200, 50, "bmp%6.0f", _z4font, 1, d3d_texbmaps;
    digits = 200, 60, "fre%6.0f", _z4font, 1, d3d_texfree;
    digits = 270, 0, "network", _z4font, 0, _dfps;
    digits = 270, 10, "lat%4.0f", _z4font, 1, dplay_latency;
    digits = 270, 20, "bps%4.0f", _z4font, 1, dplay_bps;
    digits = 270, 30, "bpk%4.0f", _z4font, 1, dplay_bpspeak;
    digits = 270, 40, "rel%4.0f", _z4font, 1, dplay_bpsreliable;
    digits = 270, 50, "unr%4.0f", _z4font, 1, dplay_bpsunreliable;
    digits = 270, 60, "drp%4.0f", _z4font, 1, dplay_dropped;
}

var _mouse_mode_old;

// Shows the statistics while the panel is visible.
function _show_statistics() {
    while (_dbg_pan.visible) {
        _dfps = 0.9 * _dfps + 1.6 / time_frame;
        _dtps = 0.9 * _dtps + 0.1 * num_vistriangles / time_frame;
        _dtlv = time_level + time_sky;
        _dtcs = time_client + time_server + time_idle;
        _dtac = time_actions + time_pfuncs;
        _dsnd = num_mediastreams + num_sounds;
        _cang.pan = camera.pan % 360;
        _cang.tilt = camera.tilt % 360;
        if (_cang.tilt > 180) { _cang.tilt -= 360; }
        if (_cang.tilt < -180) { _cang.tilt += 360; }
        _cang.roll = camera.roll % 360;
        wait(1);
    }
}

// While the game is frozen, a click chooses the entity that the watch text describes.
function _watch_clicks() {
    while (freeze_mode) {
        mouse_pos.x = pointer.x;
        mouse_pos.y = pointer.y;
        if (mouse_left) {
            beep();
            watched = mouse_ent;
            while (mouse_left) { wait(1); }
        }
        wait(1);
    }
}

// F11 cycles through the statistics panel, with and without lines; Alt logs the tasks, Shift freezes the game, and
// Ctrl shows the map.
action _tog_dbg {
    beep();
    if (key_alt) {
        diag_status();
        return;
    }
    if (key_shift) {
        if (freeze_mode) {
            freeze_mode = 0;
            mouse_mode = _mouse_mode_old;
            return;
        }
        freeze_mode = 1;
        _mouse_mode_old = mouse_mode;
        mouse_mode = 2;
        mouse_pointer = 2;
        _watch_clicks();
        return;
    }
    if (key_ctrl) {
        _mv();
        return;
    }
    if (d3d_lines == 1) {
        _dbg_pan.visible = 0;
        d3d_lines = 0;
        diag_mode = 0;
        return;
    }
    if (_dbg_pan.visible) {
        d3d_lines = 1;
        return;
    }
    _dbg_pan.visible = 1;
    diag_mode = 1;
    _show_statistics();
}
