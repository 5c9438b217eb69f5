// ENTITY, the record of one object in the world.
//
// Scripts, plugins, saved games and packets all address the fields up to `parent` by offset, and scripts write them
// directly, without telling the engine. So the record keeps snapshots of those fields, and placement
// (world/entity/placement.h) finds out what changed by comparing. The fields after `parent` belong to the engine; each
// layer that works on entities has its own few.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/angle.h"
#include "base/matrix.h"
#include "base/var.h"
#include "base/vec.h"
#include "world/entity/entity_flags.h"
#include "world/region/region_link.h"

namespace tesmar {

struct BMAP;
struct BoneRecord;
struct MATERIAL;
struct ModelRecord;
struct ParticleRecord;
struct VIEW;
class IBody;
class ModelContainer;

inline constexpr int kEntitySkills = 100;
inline constexpr int kEntityPoses = 4;
inline constexpr int kEntityLights = 7;
inline constexpr int kEntityLeaves = 64;
/// The leaf count of an entity that touches too many leaves to list, or whose level has none: it counts as visible.
inline constexpr uint8_t kLeavesUnknown = 255;

/// The fields whose changes placement reports, as they were at some earlier time.
struct EntitySnapshot {
    const char* model_file;
    VECTOR pos;
    ANGLE angle;
    VECTOR scale;
    uint32_t flags;
    var frame, next_frame, skin;
    var ambient, albedo, alpha;
    var lightrange;
    COLOR color;

    MATERIAL* material;
    var u, v;
    var group;
    uint32_t flags2;
    const char* attached_file;
};

/// Further than this between two samples of a position, in units, or of an angle, in degrees, a client takes a change
/// that is also faster than motion for a jump, and smooths nothing; a server sends such a change at once.
constexpr float kSampleJump = 50, kSampleTurn = 45;

/// The last two samples of a value and their times on the session clock: what prediction and smoothing work from.
template <class T>
struct History {
    float time, previous_time;
    T value, previous_value;

    /// A first sample stands for both: a history that holds none is all zeros, which is no sample of a time, and a
    /// speed taken from there would carry the value away from the origin.
    void Push(float now, const T& sample) {
        *this = time == 0 && previous_time == 0 ? History{now, now, sample, sample} : History{now, time, sample, value};
    }
};

/// What the renderer knows about the light that falls on an entity.
struct EntityLighting {
    int16_t lights[kEntityLights];  ///< Device light numbers, nearest first; 0 is none.
    uint16_t own_light;             ///< One more than the pool index of the light the entity emits; 0 is none.
    uint32_t lights_stamp;          ///< The light frame in which `lights` was filled.
    int16_t floor_brightness;
    int16_t floor_blue, floor_green, floor_red;  ///< The floor's colour less its average.
    int16_t ambient;
    uint8_t floor_fog;
    uint8_t leaf_count;  ///< How many of ENTITY::leaves are valid, or kLeavesUnknown.
};

struct ENTITY {
    uint32_t handle;
    ENTITY* next;            ///< The entity list, newest first. It includes removed records until the next purge.
    const char* name;        ///< Null for an entity made at run time.
    const char* model_file;  ///< Points into the model record, so that another pointer means another model.

    VECTOR pos;
    ANGLE angle;
    VECTOR scale;
    uint32_t flags;  ///< EntFlag bits.
    var frame;       ///< From 1; the fraction blends toward `next_frame`.
    var next_frame;  ///< 0 stands for the frame after `frame`.
    var skin;        ///< From 1.
    var ambient, albedo, alpha;
    var lightrange;  ///< Above 0 the entity is a light of the colour `color`.
    COLOR color;

    uint32_t emask;             ///< EntEvent bits. With any of them the entity is placed every frame, sent and saved.
    uint32_t eflags;            ///< EntState bits.
    VECTOR hull_min, hull_max;  ///< The collision box, relative to `pos`.
    var trigger_range, push, floor_dist;
    uint32_t smask;  ///< EntSend bits.
    union {
        int32_t owner;  ///< The creator's client id, or the index of a level entity's record.
        VIEW* view;     ///< The view that a layer entity is drawn with.
    };
    var skill[kEntitySkills];

    var pose;
    MATERIAL* material;
    var u, v;
    var group;                  ///< The physics group.
    uint32_t flags2;            ///< EntFlag2 bits.
    const char* attached_file;  ///< The model that lends its skins; points into `attached_model`.

    void* event;  ///< A script function of either language.
    var sound_handle;
    var layer;              ///< Where a declared layer entity's initialiser leaves its layer number.
    void* remote_function;  ///< What proc_local started on the clients; a client that joins later starts it too.
    const void* string1;    ///< Characters in the level's entity record, or a STRING that a script put here.
    const void* string2;
    float radius;           ///< Of a sphere about `pos` that holds the entity at any angle.
    uint32_t path;          ///< One more than the offset of the path in the level's path data; 0 is none.
    ModelRecord* model;     ///< Never null: an entity without a model has the null model.
    ENTITY* shadow_entity;  ///< An entity whose model gives this one's shadow.
    ENTITY* parent;

    BMAP* lightmap;
    IBody* body;
    ModelContainer* shape;
    float linked_extent;  ///< What Ent_ComputeRadius returned at the last placement.
    RegionLink link;
    uint32_t move_stamp;  ///< The last BSP movement that ran into the entity.

    EntitySnapshot applied;    ///< At the last local placement.
    EntitySnapshot broadcast;  ///< As the clients last heard.
    EntitySnapshot initial;    ///< As the level file has it: what a joining client starts from.

    ModelRecord* attached_model;
    Vec3 float_pos;
    Euler float_angle;
    Mat3 matrix;  ///< The rotation by `float_angle`; see Ent_UpdateMatrix.

    float camera_distance_sq;
    uint32_t render_stamp;  ///< The render pass that last collected the entity.

    History<Vec3> pos_history;
    History<float> angle_history[3];  ///< Pan, tilt and roll, in degrees.
    History<float> frame_history;

    EntityLighting lighting;
    Box bounds;   ///< Holds the model at any angle; relative to `float_pos`.
    float phase;  ///< A random time offset in ticks, so that entities do not animate in step.
    BoneRecord* bones[kEntityPoses];
    uint32_t hidden_subsets;        ///< Bit i hides subset i of the mesh.
    int16_t leaves[kEntityLeaves];  ///< The PVS numbers of the leaves that `bounds` touches.
    ParticleRecord* decals;
    ParticleRecord* shadow_decal;
};

static_assert(sizeof(ENTITY) == 1360);
static_assert(offsetof(ENTITY, next) == 4 && offsetof(ENTITY, name) == 8 && offsetof(ENTITY, model_file) == 12);
static_assert(offsetof(ENTITY, pos) == 16 && offsetof(ENTITY, angle) == 28 && offsetof(ENTITY, scale) == 40);
static_assert(offsetof(ENTITY, flags) == 52 && offsetof(ENTITY, frame) == 56 && offsetof(ENTITY, skin) == 64);
static_assert(offsetof(ENTITY, alpha) == 76 && offsetof(ENTITY, lightrange) == 80 && offsetof(ENTITY, color) == 84);
static_assert(offsetof(ENTITY, emask) == 96 && offsetof(ENTITY, eflags) == 100 && offsetof(ENTITY, hull_min) == 104);
static_assert(offsetof(ENTITY, hull_max) == 116 && offsetof(ENTITY, smask) == 140 && offsetof(ENTITY, owner) == 144);
static_assert(offsetof(ENTITY, skill) == 148 && offsetof(ENTITY, pose) == 548 && offsetof(ENTITY, material) == 552);
static_assert(offsetof(ENTITY, u) == 556 && offsetof(ENTITY, group) == 564 && offsetof(ENTITY, flags2) == 568);
static_assert(offsetof(ENTITY, attached_file) == 572 && offsetof(ENTITY, event) == 576);
static_assert(offsetof(ENTITY, string1) == 592 && offsetof(ENTITY, path) == 604 && offsetof(ENTITY, model) == 608);
static_assert(offsetof(ENTITY, parent) == 616);

}  // namespace tesmar
