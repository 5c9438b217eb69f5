// The records of the engine variables are static and start with their defaults, so they can be read at any time.
#include "core/objects/engine_vars.h"

#include <algorithm>

#include "core/objects/engine_block.h"
#include "core/objects/hit_info.h"
#include "core/objects/names.h"
#include "core/state.h"

namespace tesmar {

#define TESMAR_VARIABLE(identifier, Type, name, x, y, z, flags) {name, {{x, y, z}}, nullptr, flags},
constinit EngVar ev_storage::records[] = {
#include "generated/variables.inc"
};
constinit VECTOR* ev_storage::target = &records[ev_index::target].vector;
constinit VECTOR* ev_storage::normal = &records[ev_index::normal].vector;
constinit COLOR* ev_storage::tex_color = &records[ev_index::tex_color].color;

namespace {

using ev_storage::records;

// A second copy of the starting values, since the records themselves are overwritten at run time.
#define TESMAR_VARIABLE(identifier, Type, name, x, y, z, flags) {x, y, z},
constexpr VECTOR kDefaults[] = {
#include "generated/variables.inc"
};

// The block has words only for the variables listed before `_arg1`; that one and those after it
// have a record but no word.
static_assert(ev_index::_arg1 == std::extent_v<decltype(EngineVarBlock::variables)>);

bool registered = false;

// Outside WDL mode the three shared variables move from their records into the hit record. The
// loop enters the record address for every word, so these three words have to be written after it.
void PublishAddresses() {
    if (!Engine_InMode(MODE_WDL)) {
        ev::target = &engine.hit->position;
        ev::normal = &engine.hit->normal;
        ev::tex_color = &engine.hit->color;
    }
    for (size_t i = 0; i < std::size(engine.variables); ++i) engine.variables[i] = records[i].values;
    engine.variables[ev_index::target] = &ev::target->x;
    engine.variables[ev_index::normal] = &ev::normal->x;
    engine.variables[ev_index::tex_color] = &ev::tex_color->blue;
}

}  // namespace

// This also points the three shared variables back at their records, so PublishAddresses has to
// follow wherever they should lead to the hit record.
void EngVar_SetDefaults() {
    for (int i = 0; i < ev_index::kCount; ++i) records[i].vector = kDefaults[i];
    ev::target = &records[ev_index::target].vector;
    ev::normal = &records[ev_index::normal].vector;
    ev::tex_color = &records[ev_index::tex_color].color;
}

bool EngVar_RegisterAll() {
    EngVar_SetDefaults();
    EngVar* previous = nullptr;
    for (EngVar& record : records) {
        // A name registered ahead of its object is accepted and taken over here. The entry keeps
        // its own name pointer, which is the registry's copy.
        NameEntry* entry = ObjName_Add(record.name, ObjectKind::kEngineVariable).entry;
        if (!entry) return false;
        *entry = {entry->name, ObjectKind::kEngineVariable, true, &record};
        record.next = previous;
        previous = &record;
    }
    PublishAddresses();
    registered = true;
    return true;
}

bool EngVar_Registered() { return registered; }

void EngVar_FreeAll() {
    for (const EngVar& record : records) {
        // Peeking neither reports a missing name nor marks it as used. A name that now stands for
        // another object is left registered.
        const NameEntry* entry = ObjName_Peek(record.name);
        if (entry && entry->object == &record) ObjName_Remove(record.name);
    }
    registered = false;
}

}  // namespace tesmar
