// The engine's records. Each has the full size of the engine's own, because an object that a script defines is built in
// the script's memory. Members whose names begin with "engine_" are the engine's business alone.
//
// Three numbers in a row are a vector: pass the first, as in vec_set(my.x, target). A pointer to a record that is
// declared further down is a void*.

#include <runtime.h>

typedef struct VECTOR {
    var x, y, z;
} VECTOR;

// Degrees
typedef struct ANGLE {
    var pan, tilt, roll;
} ANGLE;

// From 0 to 255
typedef struct COLOR {
    var blue, green, red;
} COLOR;

typedef struct STRING {
    long handle;
    void* next;
    char* name;
    char* text;
    long capacity;  // bytes of the buffer, the final zero included
    long flags;
    long line_count;
    long cursor;  // of a running text input, or -1
} STRING;

typedef struct BMAP {
    long handle;
    void* next;
    char* name;
    long width, height;
    long format;  // bytes of a pixel
    void* engine_font;
    char* pixels;
    long flags;
    void* texture;
    float u1, v1, u2, v2;
    long engine_state[3];
    long texture_width, texture_height;
    long texture_bytes_per_pixel;
    long row_length;
    long pitch;  // bytes in a row of locked_bits
    long mip_levels;
    long texture_format;
    char* locked_bits;  // between bmap_lock and bmap_unlock
} BMAP;

typedef struct FONT {
    long handle;
    void* next;
    char* name;
    long char_width, char_height;
    long char_count;
    long engine_state[2];
    BMAP glyphs;
    char face[64];
} FONT;

typedef struct SOUND {
    long handle;
    void* next;
    char* name;
    long size;  // of the file
    long engine_state[2];
} SOUND;

typedef struct MATERIAL {
    long handle;
    void* next;
    char* name;
    var ambient_blue, ambient_green, ambient_red;
    var diffuse_blue, diffuse_green, diffuse_red;
    var specular_blue, specular_green, specular_red;
    var emissive_blue, emissive_green, emissive_red;
    var map_blue, map_green, map_red;
    var alpha, power, albedo;
    var scale1, scale2, cycle;
    var skill[0];  // skill[0] is skill1, and so on
    var skill1, skill2, skill3, skill4, skill5, skill6, skill7, skill8, skill9, skill10, skill11, skill12, skill13,
        skill14, skill15, skill16, skill17, skill18, skill19, skill20;
    float matrix[16];
    long flags;
    char* effect;
    long engine_repeat;
    BMAP* skin1;
    BMAP* skin2;
    BMAP* skin3;
    BMAP* skin4;
    void* event;
    long engine_state[102];
} MATERIAL;

typedef struct ENTITY {
    long handle;
    void* next;
    char* name;
    char* type;  // the model file
    var x, y, z;
    var pan, tilt, roll;
    var scale_x, scale_y, scale_z;
    long flags;
    var frame, next_frame, skin;
    var ambient, albedo, alpha;
    var lightrange;
    var blue, green, red;
    long emask;   // the events that it receives
    long eflags;  // NARROW, FAT, and what the engine notes about it
    var min_x, min_y, min_z;
    var max_x, max_y, max_z;
    var trigger_range, push, floor_dist;
    long smask;  // what a server does not send
    long owner;  // the creator's client id; for a layer entity its view
    var skill[0];  // skill[0] is skill1, and so on
    var skill1, skill2, skill3, skill4, skill5, skill6, skill7, skill8, skill9, skill10, skill11, skill12, skill13,
        skill14, skill15, skill16, skill17, skill18, skill19, skill20, skill21, skill22, skill23, skill24, skill25,
        skill26, skill27, skill28, skill29, skill30, skill31, skill32, skill33, skill34, skill35, skill36, skill37,
        skill38, skill39, skill40, skill41, skill42, skill43, skill44, skill45, skill46, skill47, skill48, skill49,
        skill50, skill51, skill52, skill53, skill54, skill55, skill56, skill57, skill58, skill59, skill60, skill61,
        skill62, skill63, skill64, skill65, skill66, skill67, skill68, skill69, skill70, skill71, skill72, skill73,
        skill74, skill75, skill76, skill77, skill78, skill79, skill80, skill81, skill82, skill83, skill84, skill85,
        skill86, skill87, skill88, skill89, skill90, skill91, skill92, skill93, skill94, skill95, skill96, skill97,
        skill98, skill99, skill100;
    var pose;
    MATERIAL* material;
    var u, v;
    var group;
    long flags2;
    char* attached_file;
    void* event;
    var sound_handle;
    var layer;
    void* engine_function;
    char* string1;
    char* string2;
    float radius;
    long path;
    void* model;
    struct ENTITY* shadow;
    struct ENTITY* parent;
    long engine_state[185];
} ENTITY;

// What a particle function gets.
typedef struct PARTICLE {
    long engine_links[3];
    var lifespan;
    var x, y, z;
    var vel_x, vel_y, vel_z;
    var size;
    BMAP* bmap;
    void* function;
    long flags;
    var skill_x, skill_y, skill_z;
    var gravity;
    var angle;  // of a decal
    var alpha;
    ENTITY* owner;
    var blue, green, red;
    var skill_a, skill_b, skill_c, skill_d;
    void* mesh;
    MATERIAL* material;
} PARTICLE;

// One vertex of a mesh, for ent_getvertex and ent_setvertex.
typedef struct VertexInfo {
    float* mesh_vertex;  // 14 floats, with y and z exchanged
    var x, y, z;
    var nx, ny, nz;
    var u1, v1, u2, v2;
    var vertex, triangle, part;
    void* model;
} VertexInfo;

// What the last collision query found.
typedef struct HIT {
    void* mesh_vertex;
    var x, y, z;
    var nx, ny, nz;
    var u1, v1, u2, v2;
    var vertex, triangle, part;
    void* model;
    long engine_state[2];
    var blue, green, red;
    long flags;
    ENTITY* entity;
    MATERIAL* material;
    BMAP* skin;
    long engine_spare[2];
    char* texture_name;
    var skin_number;
} HIT;

typedef struct PANEL {
    long handle;
    void* next;
    char* name;
    long engine_kind;
    var layer;
    var pos_x, pos_y;
    long flags;
    var alpha;
    BMAP* bmap;
    var scale_x, scale_y;
    var blue, green, red;
    var size_x, size_y;
    var angle;
    var center_x, center_y;
    BMAP* mouse_map;
    BMAP* target_map;
    void* event;
    long engine_state[8];
} PANEL;

typedef struct TEXT {
    long handle;
    void* next;
    char* name;
    long engine_kind;
    var layer;
    var pos_x, pos_y;
    long flags;
    var alpha;
    var offset_y, size_y;
    FONT* font;
    long engine_slot_count;
    STRING** slots;
    var scale_x, scale_y;
    var blue, green, red;
    var strings;  // the slots in use
    BMAP* target_map;
    long engine_spare;
    var size_x;
    long engine_state[2];
    var char_x, char_y;
    STRING* string;
} TEXT;

typedef struct VIEW {
    long handle;
    void* next;
    char* name;
    long engine_kind;
    var layer;
    var pos_x, pos_y;
    long flags;
    var size_x, size_y;
    var x, y, z;
    var pan, tilt, roll;
    var offset_x, offset_y;
    var arc, aspect, ambient;
    var engine_spare;
    var alpha;
    var portal_x, portal_y, portal_z;
    var pnormal_x, pnormal_y, pnormal_z;
    var fog_start, fog_end;
    var depth;  // what the depth buffer is cleared to
    ENTITY* genius;
    struct VIEW* portal;
    BMAP* bmap;
    var clip_near, clip_far;
    MATERIAL* material;
    struct VIEW* stage;
    long engine_unused[3];
    var lod;
    var left, right, bottom, top;
    BMAP* target1;
    BMAP* target2;
    BMAP* target3;
    long face;
    long engine_state[11];
} VIEW;
