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

// F4 ends the game only together with Alt.
action _exit {
    if (key_f4 == 0 || key_alt != 0) {
        sys_exit(NULL);
    }
}

on_close = _exit;
on_f4 = _exit;
on_esc = _exit;
on_f2 = _save;
on_f3 = _load;

// F12 steps through: music off, all off, all on.
on_f12 = _tog_sounds;

var _mvol_old = 50;
var _svol_old = 50;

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
