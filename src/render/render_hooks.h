// How the renderer reaches what lies above or beside it. The hooks are set in src/app; until then they do nothing.
#pragma once

#include "base/angle.h"
#include "base/vec.h"

namespace tesmar {

struct FrameHooks {
    /// In the sky step of every view: calls Ent_Render for the SKY entities that scripts have defined.
    void (*draw_script_skies)() = [] {};
    /// After each AUDIBLE view: moves the listener, and updates the sounds of the level and of the entities.
    void (*listen)(Vec3 position, Vec3 velocity, Euler angles) = [](Vec3, Vec3, Euler) {};
};

inline FrameHooks render_hooks;

}  // namespace tesmar
