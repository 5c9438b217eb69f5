// The lists of the world's listeners.
#include "world/world_hooks.h"

#include <utility>
#include <vector>

namespace tesmar {
namespace {

struct Listeners {
    std::vector<std::pair<LevelEvent, void (*)()>> level;
    std::vector<void (*)(ENTITY&)> removal;
} listeners;

bool replacing = false;

}  // namespace

void World_AddLevelListener(LevelEvent event, void (*listener)()) { listeners.level.emplace_back(event, listener); }

void World_AddRemoveListener(void (*listener)(ENTITY&)) { listeners.removal.push_back(listener); }

void World_NotifyLevel(LevelEvent event) {
    if (event == LevelEvent::kReplacing) replacing = true;
    // A level that closes while a saved game puts its entities back brings none of its own back.
    if (event == LevelEvent::kReplaced || event == LevelEvent::kClosing) replacing = false;
    for (const auto& [wanted, listener] : listeners.level) {
        if (wanted == event) listener();
    }
}

void World_NotifyRemoved(ENTITY& entity) {
    for (const auto listener : listeners.removal) listener(entity);
}

bool World_IsReplacing() { return replacing; }

void World_ResetHooks() {
    world_hooks = {};
    listeners = {};
    replacing = false;
}

}  // namespace tesmar
