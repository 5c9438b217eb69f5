/* Tesmar for host programs and plugins. Plain C; link with libtesmar.dll.a.
 *
 * A host opens the engine, asks for frames until it stops, and closes it:
 *
 *     if (engine_open("game.wdl", 0)) {
 *         while (engine_frame()) {}
 *         engine_close();
 *     }
 *
 * A plugin is a library in the folder tesmar_plugins that exports Z6_DLLAPI. Scripts call its other exports by name:
 *
 *     static ENGINE_VARS* ev;
 *     TESMAR_PLUGIN int Z6_DLLAPI(ENGINE_VARS* vars) { ev = vars; return TESMAR_PLUGIN_VERSION; }
 *     TESMAR_PLUGIN var per_frame(var speed) { return VAR_MUL(speed, *ev->time_step); }
 *
 * Every function is cdecl and belongs to the thread that opened the engine. reference.md describes them.
 */
#ifndef TESMAR_H
#define TESMAR_H

#include <stdint.h>

#ifdef __cplusplus
#define TESMAR_API extern "C" __declspec(dllimport)
#define TESMAR_PLUGIN extern "C" __declspec(dllexport)
#else
#define TESMAR_API __declspec(dllimport)
#define TESMAR_PLUGIN __declspec(dllexport)
#endif

/* What Z6_DLLAPI returns. The engine refuses a plugin that names a later version. */
#define TESMAR_PLUGIN_VERSION 630

/* The scripts' number: fixed point with ten fraction bits, so 1.0 is 1024. */
typedef int32_t var;

#define VAR_FROM(number) ((var)((number) * 1024))
#define VAR_TO_INT(value) ((value) >> 10)
#define VAR_TO_FLOAT(value) ((float)(value) / 1024)
#define VAR_MUL(a, b) ((var)(((int64_t)(a) * (b) + 512) >> 10))

typedef struct VECTOR { var x, y, z; } VECTOR;
typedef struct ANGLE { var pan, tilt, roll; } ANGLE;
typedef struct COLOR { var blue, green, red; } COLOR;

/* Where a function takes a text as `const void*`, pass a STRING* or a char*. The engine reads the first four bytes to
 * tell which it is. */
typedef struct STRING {
    uint32_t handle;
    struct STRING* next;
    const char* name;
    char* text;
    int32_t capacity; /* With the terminator. */
    uint32_t flags;
    int32_t line_count;
    int32_t cursor;
} STRING;

/* These are handled through the engine's functions. engine_getvar gives the address of a field, such as "me.x". */
typedef struct BMAP BMAP;
typedef struct ENTITY ENTITY;
typedef struct FONT FONT;
typedef struct MATERIAL MATERIAL;
typedef struct PANEL PANEL;
typedef struct SOUND SOUND;
typedef struct TEXT TEXT;
typedef struct VIEW VIEW;

/* The engine variable block: 700 words, valid from engine_open to engine_close. */
typedef struct ENGINE_VARS {
    /* The address of each engine variable, by its name: *ev->fps_max, ev->screen_size->x. */
#include "tesmar_variables.h"
    void* reserved_295[14];

    var* key_states[115]; /* The 88 keys, the 3 mouse buttons, and 12 buttons of each joystick. */
    void* reserved_424[10];
    void** key_events[115]; /* Where the function of each of these is kept; then the same for the other events. */
    void **on_anykey, **on_click, **on_mouse_stop, **on_close, **on_load, **on_level, **on_server, **on_client,
        **on_d3d_lost, **on_d3d_reset, **render_sky, **render_world, **render_entities, **render_solid, **on_exit,
        **on_frame, **on_message, **on_maximize, **on_minimize, **on_resize;
    void* reserved_569[13];

    /* From here on the words are the pointers themselves. */
    VIEW *camera, *light_view, *render_view;
    ENTITY *watched, *me, *you, *sky_cube_level, *sky_dome_level, *mouse_ent;
    BMAP *mouse_map, *render_map;
    void* reserved_593[3];
    void* render_mesh;
    MATERIAL *mtl, *mat_flat, *mat_shaded, *mat_model, *mat_terrain, *mat_sprite, *mat_particle, *mat_metal, *mat_sky,
        *mat_shadow, *mat_unlit;
    STRING *debug_str, *watch_str, *delimit_str, *tex_name, *app_name, *level_name, *player_name, *session_name,
        *server_name, *server_ip, *work_dir, *save_dir, *exe_dir;
    ENTITY* player;
    void* reserved_622;
    ENTITY* passable_ent;
    STRING *path_name, *command_str;
    ENTITY* level_ent;
    PANEL* mouse_panel;
    void* reserved_628;
    void *render_d3dmaterial, *render_d3dxeffect;
    MATERIAL* render_material;
    BMAP *render_target, *render_stencil, *render_zbuffer, *video_overlay;
    void* reserved_636[2];
    void* hit;
    float *matTexture, *matEffect, *matView, *matViewInv, *matProj, *matWorld, *matViewProj;
    void* reserved_646[22];
    void *pdi, *pdimouse; /* DirectInput, and its mouse. */
    void* reserved_670[2];
    void *pdplayclient, *pdplayserver;
    void* reserved_674[2];
    void *pds, *pdsb;     /* DirectSound, and its primary buffer. */
    void *pd3d, *pd3ddev; /* IDirect3D9 and IDirect3DDevice9. */
    void* hWnd;           /* The main window. */
    void* pd3dcaps;
    void* hInstance;
    void *hWndTarget, *pRectTarget, *pPaths, *pVars;
    void* hWndParent;     /* Set before the first frame, this window becomes the main window's parent. */
    void* reserved_688[3];
    void* pdsbs;
    MATERIAL* mat_effect[8];
} ENGINE_VARS;

/* Starts the engine with a command line, without the program's name. A `debug` word other than 0 runs a Quill program
 * under the debugger. Gives null when there is nothing to run, having closed the engine again. */
TESMAR_API ENGINE_VARS* engine_open(const char* command_line, int32_t debug);

/* Runs one frame. Gives 0 when the game has ended. */
TESMAR_API int engine_frame(void);

/* Shuts the engine down; it may then be opened again. Gives the number of files that it had to close. */
TESMAR_API int engine_close(void);

/* What a host such as tesmar.exe gives back as its exit code: 0 after a normal exit or a successful compilation, 1 after
 * a failed start or an abort. */
TESMAR_API int tesmar_exit_status(void);

#include "tesmar_constants.h"
#include "tesmar_functions.h"

#endif
