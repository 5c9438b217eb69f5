// The text about the entity in `watched` that the string WATCH_STR shows, for a debugging panel.
#pragma once

#include <optional>

namespace tesmar {

struct ENTITY;

struct WatchedGround {
    const ENTITY* entity;  ///< Null for the level.
    int surface;
};

/// What the text wants to know from collision detection. Without these it leaves out its last line.
struct WatchHooks {
    /// Traces 1000 units straight down from the entity, and leaves the texture that it finds in TEX_NAME.
    std::optional<WatchedGround> (*trace_ground)(ENTITY& entity) = nullptr;
    /// What the entity has touched since the last call, if anything.
    const ENTITY* (*take_contact)(const ENTITY& entity) = nullptr;
};

extern WatchHooks watch_hooks;

/// Describes the watched entity in WATCH_STR, as far as that has room; empties it if there is none.
void Diag_WatchText();

}  // namespace tesmar
