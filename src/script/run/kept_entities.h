// The `me` and `you` that a call will put back. They are chained, so that removing an entity can take it out of them.
#pragma once

#include <utility>

#include "core/objects/engine_block.h"

namespace tesmar {

struct KeptEntities {
    KeptEntities() : outer(std::exchange(innermost, this)) {}
    ~KeptEntities() { innermost = outer; }
    KeptEntities(const KeptEntities&) = delete;
    KeptEntities& operator=(const KeptEntities&) = delete;

    void Restore() const {
        engine.me = me;
        engine.you = you;
    }

    ENTITY* me = engine.me;
    ENTITY* you = engine.you;
    KeptEntities* outer;

    static inline KeptEntities* innermost = nullptr;
};

}  // namespace tesmar
