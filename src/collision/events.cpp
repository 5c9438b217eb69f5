// Events are sent through references that notice when the script has removed the entity meanwhile.
#include "collision/events.h"

#include <utility>

#include "core/objects/engine_block.h"
#include "generated/constants/collision_modes.h"
#include "script/run/calls.h"
#include "world/entity/entity.h"

namespace tesmar {
namespace {

/// What ran into what while the mover was `watched`, for the watch text.
struct WatchedContact {
    EntityRef mover, obstacle;
} watched_contact;

}  // namespace

EntityRef::EntityRef(ENTITY* entity) {
    if (!entity || !Ent_IsEntity(entity)) return;
    entity_ = entity;
    epoch_ = Ent_PoolEpoch();
    if (Obj_Kind(entity) == ObjectKind::kLayerEntity) layer_handle_ = entity->handle;
}

std::optional<var> Collide_SendEvent(const EntityRef& receiver, uint32_t enable, int event, const EntityRef& sender) {
    ENTITY* target = receiver.Get();
    if (!target || !target->event || (enable && !(target->emask & enable))) return std::nullopt;
    return Script_CallEntityEvent(target->event, target, sender.Get(), Var_FromInt(event));
}

void Collide_SendShot(const EntityRef& target, const EntityRef& shooter, uint32_t mode) {
    if (mode & ACTIVATE_SHOOT) Collide_SendEvent(target, EntEvent::ENABLE_SHOOT, EVENT_SHOOT, shooter);
    if (mode & ACTIVATE_SONAR) Collide_SendEvent(target, EntEvent::ENABLE_SONAR, EVENT_SONAR, shooter);
}

bool Collide_Overruns(const ENTITY* mover, const ENTITY& obstacle) {
    // Without a mover there is nobody to push: its PUSH and its group count as 0.
    if (!mover) return obstacle.push < 0;
    return mover->push > obstacle.push || (mover->group > 0 && mover->group == obstacle.group);
}

void Collide_NoteContact(const EntityRef& mover, const EntityRef& obstacle) {
    if (mover && mover.Get() == engine.watched) watched_contact = {mover, obstacle};
}

const ENTITY* Collide_TakeContact(const ENTITY& entity) {
    if (watched_contact.mover.Get() != &entity) return nullptr;
    return std::exchange(watched_contact, {}).obstacle.Get();
}

}  // namespace tesmar
