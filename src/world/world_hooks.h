// How the world reaches the layers above it.
//
// A hook is a step that one higher layer carries out in the middle of the world's own work; until that layer fills it,
// it does nothing. A listener is for what any number of layers want to know; listeners run in the order of their
// addition. Both are set in src/app, and last until the engine closes.
#pragma once

#include <string_view>

#include "base/var.h"

namespace tesmar {

struct ENTITY;
struct ParticleRecord;
struct SOUND;

struct CollisionHooks {
    /// Closes the physics world, if it is open, with its bodies and the level's collision meshes.
    void (*close_world)() = [] {};
    /// Opens it for the current level. Called only while ENABLE_POLYCOLLISION is set.
    void (*open_world)() = [] {};

    /// Gives an entity its collision shape, if the collision engine in use wants one.
    void (*open_shape)(ENTITY& entity) = [](ENTITY&) {};
    /// Frees the entity's body and shape, whichever it has, and clears the two pointers.
    void (*close_shape)(ENTITY& entity) = [](ENTITY&) {};
    /// For an entity with a shape and no body: its model or scale has changed.
    void (*rebuild_shape)(ENTITY& entity) = [](ENTITY&) {};
    /// For an entity with a shape and no body: it has moved or turned.
    void (*move_shape)(ENTITY& entity) = [](ENTITY&) {};
    /// A script has replaced the entity's mesh. `frame` counts from 0.
    void (*update_shape)(ENTITY& entity, int frame) = [](ENTITY&, int) {};

    /// Scans for `me`, and stores the distance of every path node in range in LevelRecord::path_nodes. 0 for none.
    var (*scan_path_nodes)(const VECTOR& position, const ANGLE& angles,
                           const VECTOR& range) = [](const VECTOR&, const ANGLE&, const VECTOR&) { return 0; };
};

struct RenderHooks {
    /// Fills ENTITY::lighting of a fresh record.
    void (*init_lighting)(ENTITY& entity) = [](ENTITY&) {};
    /// LIGHTRANGE has changed: gives the entity a light, or takes it away.
    void (*update_light)(ENTITY& entity) = [](ENTITY&) {};

    /// Prepares the shadow of a new entity, when PRELOAD_MODE asks for it.
    void (*init_shadow)(ENTITY& entity) = [](ENTITY&) {};
    /// For an entity with a shadow decal that was drawn in the last frame.
    void (*keep_shadow)(ENTITY& entity) = [](ENTITY&) {};
    /// For an entity with a shadow decal that was not drawn, or that is being removed and has lost SHADOW.
    void (*release_shadow)(ENTITY& entity) = [](ENTITY&) {};
    /// Ends a chain of decals; the caller clears its pointer to the first.
    void (*kill_particles)(ParticleRecord* first) = [](ParticleRecord*) {};

    /// Puts every visible view where the level's first camera stands.
    void (*place_views)(const VECTOR& position, const ANGLE& angles) = [](const VECTOR&, const ANGLE&) {};
};

struct SoundHooks {
    /// The sound of a level's sound source; null if it cannot be had.
    SOUND* (*load)(const char* file) = nullptr;
    void (*remove)(SOUND* sound) = [](SOUND*) {};
};

struct LayerHooks {
    /// Ends the layer object around an entity that Ent_Remove has just stripped. The entity is not touched afterwards.
    void (*remove_entity)(ENTITY& entity) = [](ENTITY&) {};
    /// Whether the address is the entity of a listed layer entity that has not been removed; it is not read.
    bool (*is_live_entity)(const void* entity) = [](const void*) { return false; };
};

struct NetHooks {
    /// The session clock in seconds, with which histories are stamped. Without it, the application time.
    float (*clock)() = nullptr;

    /// On a server: a script has created a global entity, and its action has run up to its first wait.
    void (*announce_creation)(ENTITY& entity, void* action) = [](ENTITY&, void*) {};
    /// On a pure client: asks the server for the entity that the placeholder stands for.
    void (*request_creation)(ENTITY& placeholder, std::string_view file, void* action) = [](ENTITY&, std::string_view,
                                                                                            void*) {};
    /// In a session: a script is about to remove the entity.
    void (*announce_removal)(ENTITY& entity) = [](ENTITY&) {};
    /// On a server: a script has posed the entity's bones. `frame` is negated.
    void (*announce_bones)(ENTITY& entity, var frame, var next_frame) = [](ENTITY&, var, var) {};

    /// On a server: an entity that it sends has stopped or turned back, which its clients, smoothing what they hear,
    /// cannot foresee.
    void (*send_now)(ENTITY& entity) = [](ENTITY&) {};
    /// On a server: an entity that it sends has moved or turned as far as its clients hear of it, so the next update
    /// needs a time stamp. A change of frame alone is none: clients do not smooth frames.
    void (*note_motion)() = [] {};
};

struct WorldHooks {
    CollisionHooks collision;
    RenderHooks render;
    SoundHooks sound;
    LayerHooks layers;
    NetHooks net;
};

inline WorldHooks world_hooks;

/// The stages of a level's life, in order.
enum class LevelEvent {
    kReset,      ///< The arena is back at its mark and the entity pool is built: take per-level pools and lists now.
    kRead,       ///< The geometry, the region tree and the level's settings are there; no entity is yet.
    kReady,      ///< The entities have been created, and the level counts as loaded.
    kReplacing,  ///< A saved game starts to remove entities and to put its own in their records: see World_IsReplacing.
    kCleared,    ///< A saved game is about to replace the dynamic entities, which have just been removed.
    kReplaced,   ///< The saved game's entities are back, those it brought back in the records they had.
    kClosing,    ///< The level is about to be freed, and is still whole.
    kClosed,     ///< Its entities have been removed. Its memory lasts until the next level starts.
};

/// Has `listener` called at that stage of every level.
void World_AddLevelListener(LevelEvent event, void (*listener)());

/// Has `listener` called for every entity that is removed, also with its level: the time to stop its sounds, put out
/// its light and drop pointers to it. It must not run scripts.
void World_AddRemoveListener(void (*listener)(ENTITY& entity));

/// Calls the listeners of a stage.
void World_NotifyLevel(LevelEvent event);

/// Calls the listeners of removals.
void World_NotifyRemoved(ENTITY& entity);

/// Whether the entities now removed make room for a saved game's, which may bring them back at the same addresses and
/// handles: from kReplacing to kReplaced, unless the level closes in between.
bool World_IsReplacing();

/// Empties all hooks and drops all listeners.
void World_ResetHooks();

}  // namespace tesmar
