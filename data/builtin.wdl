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

on_close = _exit;
on_f4 = _exit;
on_esc = _exit;
on_f2 = _save;
on_f3 = _load;
on_f5 = _toggle_video;
on_f6 = _sshot;

// Alt+Enter changes between full screen (1) and window (2).
action _toggle_screen {
    if (key_alt == 0) { return; }
    if (video_switch(0, 0, 3 - video_screen) == 0) { beep(); }
}

on_enter = _toggle_screen;
on_f12 = _tog_sounds;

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

// The console: Tab opens it, and Enter runs the line.
string _cstr[128];

action _console {
    inkey(_cstr);
    if (result == 13) {
        execute(_cstr);
    }
}

on_tab = _console;
