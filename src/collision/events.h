// Calling scripts from the middle of a query.
//
// An event function may remove or move any entity, load another level, or start queries of its own. So a query keeps
// all its state on the stack, lists its candidates before it calls anyone, and holds entities only as EntityRef.
#pragma once

#include <optional>

#include "generated/constants/events.h"
#include "world/entity/entity_pool.h"

namespace tesmar {

/// A pointer to an entity that turns null when the entity ends.
class EntityRef {
public:
    /// Anything but a live entity, such as a particle in `me`, counts as none.
    EntityRef(ENTITY* entity = nullptr);

    ENTITY* Get() const {
        if (!entity_ || epoch_ != Ent_PoolEpoch()) return nullptr;
        // The record of a layer entity is freed at once; one of the pool is only marked.
        return (layer_handle_ ? Obj_Find(layer_handle_) == entity_ : !Ent_IsRemoved(*entity_)) ? entity_ : nullptr;
    }
    ENTITY* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Whether it has named an entity, which is now gone.
    bool Lost() const { return entity_ && !Get(); }

private:
    ENTITY* entity_ = nullptr;
    uint32_t epoch_ = 0;
    ObjectHandle layer_handle_ = 0;
};

/// Calls the receiver's event function with an EVENT_ number, if the receiver is there and has set the EntEvent bit
/// `enable`; 0 asks for no bit. Returns the function's value, or nothing if none was called.
std::optional<var> Collide_SendEvent(const EntityRef& receiver, uint32_t enable, int event, const EntityRef& sender);

/// Sends what ACTIVATE_SHOOT and ACTIVATE_SONAR in `mode` ask for to an entity that was hit.
void Collide_SendShot(const EntityRef& target, const EntityRef& shooter, uint32_t mode);

/// Whether IGNORE_PUSH lets the mover, which may be null, through: it has the higher PUSH, or they share a group.
bool Collide_Overruns(const ENTITY* mover, const ENTITY& obstacle);

/// Notes what a mover has run into, if it is the entity in `watched`.
void Collide_NoteContact(const EntityRef& mover, const EntityRef& obstacle);

/// What the entity has run into since the last call, while it was watched; null for nothing.
const ENTITY* Collide_TakeContact(const ENTITY& entity);

}  // namespace tesmar
