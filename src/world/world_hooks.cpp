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

}  // namespace

void World_AddLevelListener(LevelEvent event, void (*listener)()) { listeners.level.emplace_back(event, listener); }

void World_AddRemoveListener(void (*listener)(ENTITY&)) { listeners.removal.push_back(listener); }

void World_NotifyLevel(LevelEvent event) {
    for (const auto& [wanted, listener] : listeners.level) {
        if (wanted == event) listener();
    }
}

void World_NotifyRemoved(ENTITY& entity) {
    for (const auto listener : listeners.removal) listener(entity);
}

void World_ResetHooks() {
    world_hooks = {};
    listeners = {};
}

}  // namespace tesmar
