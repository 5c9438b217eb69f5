#include "render/particle/particles.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/diag/errors.h"
#include "core/memory/heap.h"
#include "core/memory/nexus.h"
#include "core/memory/pool.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "gfx/device/caps.h"
#include "gfx/draw/frame.h"
#include "platform/fault_guard.h"
#include "script/operands/pointers.h"
#include "script/run/calls.h"
#include "world/entity/entity.h"
#include "world/entity/entity_pool.h"
#include "world/level/level.h"
#include "world/model/mesh_data.h"

namespace tesmar {
namespace {

struct ParticleState {
    Pool pool;
    ParticleRecord* records = nullptr;
    /// Raised whenever the pool opens or closes, so that a walk knows when a particle function has loaded a level or a
    /// game, or closed the engine: the records may then have been handed out anew at the same addresses.
    uint32_t opening = 0;
};

ParticleState state;

ParticleRecord* AsRecord(void* record) { return static_cast<ParticleRecord*>(record); }

bool Frozen() { return ev::freeze_mode > 0; }

/// The head of the chain that an attached record hangs in, or null.
ParticleRecord** ChainOf(const ParticleRecord& record) {
    if (!(record.flags & ParticleFlag::kAttached) || !record.owner) return nullptr;
    if (record.flags & ParticleFlag::kModelOwner) {
        MeshData* mesh = Model_Mesh(static_cast<ModelRecord*>(record.owner));
        return mesh ? &mesh->decals : nullptr;
    }
    return &static_cast<ENTITY*>(record.owner)->decals;
}

void ClearFromChain(ParticleRecord& record) {
    std::memset(reinterpret_cast<char*>(&record) + offsetof(ParticleRecord, chain_next), 0,
                sizeof record - offsetof(ParticleRecord, chain_next));
}

/// The values of a fresh particle of an emission.
void Fill(ParticleRecord& r, const ParticleEmission& emission) {
    r.function = emission.function;
    r.bmap = nullptr;
    r.gravity = 0;
    r.chain_next = nullptr;
    switch (emission.kind) {
        case EmitKind::kEffect:
            r.owner = emission.creator;
            if (emission.count <= 0) {
                const var grey = D3D_HasCap(kCapModulate2x) ? Var_FromInt(128) : Var_FromInt(255);
                r.color = {grey, grey, grey};
                r.flags = ParticleFlag::kNewStyle | ParticleFlag::kFresh;
                r.lifespan = Var_FromInt(80);
                r.size = Var_FromInt(4);
            } else {
                r.color = {Var_FromInt(255), Var_FromInt(255), Var_FromInt(255)};
                r.flags = ParticleFlag::kFresh;
                r.lifespan = ev::total_ticks;
                r.size = Var_FromInt(100);
            }
            r.alpha = Var_FromInt(50);
            break;
        case EmitKind::kPoint:
            r.owner = nullptr;
            r.flags = ParticleFlag::kNewStyle | ParticleFlag::kFresh | ParticleFlag::TRANSLUCENT;
            r.color = {emission.velocity.x, emission.velocity.y, emission.velocity.z};
            r.alpha = emission.data[0];
            r.size = emission.data[1];
            r.lifespan = 1;
            r.bmap = Bmap_Fallback();
            break;
        case EmitKind::kLine:
            r.owner = nullptr;
            r.flags = ParticleFlag::kNewStyle | ParticleFlag::kFresh | ParticleFlag::kLine;
            r.color.red = emission.data[0];
            r.color.blue = emission.data[1];
            r.size = 1;
            r.lifespan = 1;
            break;
    }
    r.position = Vec_FloatToVar(emission.position);
    r.velocity = emission.velocity;
}

/// Gives a record back: it leaves its chain, its mesh goes, and the walk goes on with the record that followed it.
ParticleRecord* Release(ParticleRecord* previous, ParticleRecord& record) {
    Particle_FreeMesh(record);
    Particle_Unlink(record);
    return AsRecord(Pool_Release(state.pool, previous, &record));
}

/// The record before `record` in the live list, found from the head.
ParticleRecord* PredecessorOf(const ParticleRecord& record) {
    ParticleRecord* previous = nullptr;
    for (ParticleRecord* r = Particle_First(); r && r != &record; r = r->next) previous = r;
    return previous;
}

/// What became of the record that a walk stood on.
enum class Update { kKept, kReleased, kPoolGone };

/// Runs a particle function; false if it has loaded a level or a game, or closed the engine, so that neither `r` nor
/// the walk's place may be read again. The particles that it emits go to the head, in front of `r`; a walk that stood
/// at the head looks for the predecessor of `r` again.
template <typename Call>
bool RunFunction(ParticleRecord*& previous, const ParticleRecord& r, Call call) {
    const uint32_t opening = state.opening;
    const bool was_first = Particle_First() == &r;
    call();
    if (state.opening != opening) return false;
    if (was_first && Particle_First() != &r) previous = PredecessorOf(r);
    return true;
}

/// A new-style particle: its function sees it through `my`, and its lifespan counts down.
Update UpdateNewStyle(ParticleRecord*& previous, ParticleRecord*& r) {
    r->flags &= ~ParticleFlag::kFresh;
    if (r->function) {
        engine.me = reinterpret_cast<ENTITY*>(r);
        engine.you = static_cast<ENTITY*>(r->flags & ParticleFlag::kAttached ? nullptr : r->owner);
        if (!RunFunction(previous, *r, [r] { Script_Call1(r->function, Script_Value(r)); })) return Update::kPoolGone;
    }
    if (r->lifespan <= 0) {
        r = Release(previous, *r);
        return Update::kReleased;
    }
    r->lifespan = Var_Sub(r->lifespan, ev::time_step);
    if (r->flags & ParticleFlag::MOVE) {
        r->position = r->position + VECTOR{Var_Mul(r->velocity.x, ev::time_step), Var_Mul(r->velocity.y, ev::time_step),
                                           Var_Mul(r->velocity.z, ev::time_step)};
        if (r->gravity != 0) r->velocity.z = Var_Sub(r->velocity.z, Var_Mul(r->gravity, ev::time_step));
    }
    return Update::kKept;
}

/// A classic particle: its function works on the MY_ variables, and ends it by clearing MY_ACTION.
Update UpdateClassic(ParticleRecord*& previous, ParticleRecord*& r) {
    if (r->flags & ParticleFlag::kFresh) {
        ev::my_age = 0;
        r->flags &= ~ParticleFlag::kFresh;
    } else {
        ev::my_age = Var_Sub(ev::total_ticks, r->lifespan);
    }
    ev::my_pos = r->position;
    ev::my_speed = r->velocity;
    ev::my_color = r->color;
    ev::my_size = r->size;
    ev::my_alpha = r->alpha;
    Syn_MyMap() = r->bmap;
    Syn_MyFunction() = r->function;
    engine.me = engine.you = nullptr;
    ev::my_transparent = r->flags & ParticleFlag::TRANSLUCENT ? kVarOne : 0;
    ev::my_bright = r->flags & ParticleFlag::BRIGHT ? kVarOne : 0;

    if (!RunFunction(previous, *r, [r] { Script_Call(r->function); })) return Update::kPoolGone;

    if (!Syn_MyFunction()) {
        r = Release(previous, *r);
        return Update::kReleased;
    }
    r->function = Syn_MyFunction();
    r->position = ev::my_pos;
    r->velocity = ev::my_speed;
    r->color = ev::my_color;
    r->size = ev::my_size;
    r->alpha = ev::my_alpha;
    r->bmap = static_cast<BMAP*>(Syn_MyMap());
    r->flags = ev::my_transparent ? r->flags | ParticleFlag::TRANSLUCENT : r->flags & ~ParticleFlag::TRANSLUCENT;
    r->flags = ev::my_bright ? r->flags | ParticleFlag::BRIGHT : r->flags & ~ParticleFlag::BRIGHT;
    r->position = r->position + VECTOR{Var_Mul(r->velocity.x, ev::time_step), Var_Mul(r->velocity.y, ev::time_step),
                                       Var_Mul(r->velocity.z, ev::time_step)};
    return Update::kKept;
}

// Runs under the fault guard, so it holds nothing that needs a destructor.
void UpdateAll() {
    ParticleRecord* previous = nullptr;
    for (ParticleRecord* r = Particle_First(); r && !Engine_Aborting();) {
        const Update update =
            r->flags & ParticleFlag::kNewStyle ? UpdateNewStyle(previous, r) : UpdateClassic(previous, r);
        if (update == Update::kPoolGone) return;
        if (update == Update::kKept) {
            previous = r;
            r = r->next;
        }
    }
}

}  // namespace

void Particle_Open() {
    const int count = std::clamp(Var_ToInt(ev::max_particles), 0, kMaxParticleRecords);
    state = {.opening = state.opening + 1};
    state.records = count ? Nexus_AllocArray<ParticleRecord>(count) : nullptr;
    Runtime_SetParticleRecords(state.records, state.records ? state.records + count : nullptr);
    if (!state.records) return;
    state.pool.base = reinterpret_cast<uint8_t*>(state.records);
    state.pool.count = count;
    state.pool.size = sizeof(ParticleRecord);
    Pool_Init(state.pool);
    ev::num_particles = 0;
}

void Particle_Close() {
    for (ParticleRecord* r = Particle_First(); r; r = r->next) {
        Particle_FreeMesh(*r);
        r->owner = nullptr;
    }
    state = {.opening = state.opening + 1};
    Runtime_SetParticleRecords(nullptr, nullptr);
    ev::num_particles = 0;
}

ParticleRecord* Particle_Alloc() {
    ParticleRecord* record = state.records ? AsRecord(Pool_Take(state.pool)) : nullptr;
    if (!record) return nullptr;
    Particle_FreeMesh(*record);
    ClearFromChain(*record);
    ev::num_particles = Var_FromInt(static_cast<int32_t>(state.pool.in_use));
    return record;
}

int Particle_Emit(const ParticleEmission& emission) {
    if (!state.records || !Level_IsLoaded() || Frozen()) return 0;
    const int limit = std::max(static_cast<int>(state.pool.count) - kParticleReserve, 0);
    const int wanted = std::min(std::abs(emission.count), limit);
    ParticleRecord* taken_over = Particle_First();  // the oldest live records are taken last
    int emitted = 0;
    for (; emitted < wanted; ++emitted) {
        ParticleRecord* r = Particle_Alloc();
        if (!r) {
            // Decals and shadow decals belong to their owners, and are never taken over.
            while (taken_over && (taken_over->flags & ParticleFlag::kAttached)) taken_over = taken_over->next;
            if (!taken_over) break;
            r = taken_over;
            taken_over = taken_over->next;
        }
        Fill(*r, emission);
    }
    ev::num_particles = Var_FromInt(static_cast<int32_t>(state.pool.in_use));
    return emitted;
}

void Particle_Update() {
    if (ev::debug_mode > 0 || !state.records || !Level_IsLoaded() || Frozen()) return;
    ENTITY* const me = engine.me;
    ENTITY* const you = engine.you;
    const uint32_t opening = state.opening;
    if (RunGuarded(UpdateAll)) Err_Raise(kErrCrash, "particle function");
    // After a level change the entities that were `me` and `you` are gone.
    engine.me = state.opening == opening ? me : nullptr;
    engine.you = state.opening == opening ? you : nullptr;
    ev::num_particles = Var_FromInt(static_cast<int32_t>(state.pool.in_use));
}

ParticleRecord* Particle_First() { return state.records ? AsRecord(state.pool.used) : nullptr; }

void Particle_KillChain(ParticleRecord* first) {
    while (first) {
        ParticleRecord* next = first->chain_next;
        // A shadow decal knows its caster, which must not keep pointing at it.
        ENTITY* caster = Ent_Containing(reinterpret_cast<void*>(static_cast<intptr_t>(first->skill_a)));
        if (caster && caster->shadow_decal == first) caster->shadow_decal = nullptr;
        first->lifespan = 0;
        first->flags |= ParticleFlag::kHidden;
        first->flags &= ~ParticleFlag::kAttached;
        first->owner = nullptr;
        first->chain_next = nullptr;
        first = next;
    }
}

void Particle_Unlink(ParticleRecord& record) {
    if (ParticleRecord** head = ChainOf(record)) {
        for (ParticleRecord** link = head; *link; link = &(*link)->chain_next) {
            if (*link == &record) {
                *link = record.chain_next;
                break;
            }
        }
        record.owner = nullptr;
    }
    record.chain_next = nullptr;
}

void Particle_Attach(ParticleRecord*& first, ParticleRecord& record) {
    ParticleRecord** link = &first;
    while (*link) link = &(*link)->chain_next;
    *link = &record;
    record.chain_next = nullptr;
}

void Particle_FreeMesh(ParticleRecord& record) {
    if (!record.mesh) return;
    record.mesh->Release();
    record.mesh = nullptr;
    if (record.skill_x) Mem_Free(reinterpret_cast<void*>(static_cast<intptr_t>(record.skill_x)));
    record.skill_x = 0;
}

void Particle_ForgetCreator(ENTITY& entity) {
    for (ParticleRecord* r = Particle_First(); r; r = r->next) {
        if (r->owner == &entity && !(r->flags & ParticleFlag::kAttached)) r->owner = nullptr;
    }
}

}  // namespace tesmar
