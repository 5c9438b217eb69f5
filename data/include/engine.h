// The engine as scripts see it. reference.md describes every function, variable and constant.
#include <runtime.h>
#include <engine_records.h>
#include <engine_constants.h>
#include <engine_variables.h>
#include <engine_inputs.h>
#include <engine_functions.h>

// Suspends the calling function, and only that, for a number of frames, or of seconds if the number is negative. Its
// caller goes on at once. Local variables survive, but move: a pointer to one is useless after the wait.
void wait(var time);

// For proc_mode, before a wait; they may be added. The task runs before or after the others, or outlives its entity.
#define PROC_EARLY 0.001
#define PROC_LATE 0.002
#define PROC_GLOBAL 0.004

// Suspend the calling function until a line, or one key, has been typed into the string.
var inkey(STRING* string);
var inchar(STRING* string);

var max(var a, var b);
var min(var a, var b);

// With a var or an integer these work in degrees; with a float or a double, those of runtime.h work in radians. The
// engine knows these forms as the second of their names, so they must follow the others.
var abs(var x);
var sin(var angle);
var cos(var angle);
var tan(var angle);
var asin(var x);
var acos(var x);
var atan(var x);
var atan2(var y, var x);

// Entities
extern ENTITY* me;
extern ENTITY* my;
extern ENTITY* you;
extern ENTITY* your;
extern ENTITY* player;
extern ENTITY* watched;
extern ENTITY* level_ent;
extern ENTITY* mouse_ent;
extern ENTITY* passable_ent;
extern ENTITY* sky_cube_level;
extern ENTITY* sky_dome_level;
extern HIT* hit;

// Views, panels and bitmaps
extern VIEW* camera;
extern VIEW* light_view;
extern VIEW* render_view;
extern PANEL* mouse_panel;
extern BMAP* mouse_map;
extern BMAP* render_map;
extern BMAP* render_target;
extern BMAP* render_stencil;
extern BMAP* video_overlay;

// Materials
extern MATERIAL* mtl;
extern MATERIAL* render_material;
extern MATERIAL* mat_flat;
extern MATERIAL* mat_shaded;
extern MATERIAL* mat_model;
extern MATERIAL* mat_terrain;
extern MATERIAL* mat_sprite;
extern MATERIAL* mat_particle;
extern MATERIAL* mat_metal;
extern MATERIAL* mat_sky;
extern MATERIAL* mat_shadow;
extern MATERIAL* mat_unlit;
extern MATERIAL* mat_effect1;
extern MATERIAL* mat_effect2;
extern MATERIAL* mat_effect3;
extern MATERIAL* mat_effect4;
extern MATERIAL* mat_effect5;
extern MATERIAL* mat_effect6;
extern MATERIAL* mat_effect7;
extern MATERIAL* mat_effect8;

// Matrices of 4 by 4 floats. To subscript one, copy the pointer: float* cells = matView;
extern float* matWorld;
extern float* matView;
extern float* matViewInv;
extern float* matProj;
extern float* matViewProj;
extern float* matTexture;
extern float* matEffect;

// Strings
extern STRING* app_name;
extern STRING* level_name;
extern STRING* player_name;
extern STRING* session_name;
extern STRING* server_name;
extern STRING* server_ip;
extern STRING* user_name;
extern STRING* work_dir;
extern STRING* save_dir;
extern STRING* exe_dir;
extern STRING* path_name;
extern STRING* tex_name;
extern STRING* command_str;
extern STRING* delimit_str;
extern STRING* debug_str;
extern STRING* watch_str;

// Objects of Windows and DirectX, for plugins and for calls through api.def
extern void* hWnd;
extern void* hWndParent;
extern void* hWndTarget;
extern void* pRectTarget;
extern void* hInstance;
extern void* pd3d;
extern void* pd3ddev;
extern void* pd3dcaps;
extern void* render_mesh;
extern void* render_d3dmaterial;
extern void* render_d3dxeffect;
extern void* render_zbuffer;
extern void* pdi;
extern void* pdimouse;
extern void* pds;
extern void* pdsb;
extern void* pdsbs;
extern void* pdplayclient;
extern void* pdplayserver;

// The search folders, and the first of the script's globals
extern char** pPaths;
extern void* pVars;
