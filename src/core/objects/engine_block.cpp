// The engine variable block, and the storage that some of its pointers always point at.
#include "core/objects/engine_block.h"

#include "base/matrix.h"
#include "core/objects/hit_info.h"

namespace tesmar {
namespace {

// Expanding the list here creates nothing and only checks it: a pointer listed at word 600 has to
// lie at byte 2400 of the block.
#define TESMAR_POINTER(word, Type, name) static_assert(offsetof(EngineVarBlock, name) == word * sizeof(void*));
#define TESMAR_GAP(word, count)
#include "core/objects/engine_pointers.inc"

struct Storage {
    HitInfo hit;
    Mat4 texture, view, view_inverse, projection, world, view_projection;
};
Storage storage;

constexpr EngineVarBlock EmptyBlock() {
    EngineVarBlock block{};
    block.hit = &storage.hit;
    block.matTexture = &storage.texture;
    block.matView = &storage.view;
    block.matViewInv = &storage.view_inverse;
    block.matProj = &storage.projection;
    block.matWorld = &storage.world;
    block.matViewProj = &storage.view_projection;
    return block;
}

constexpr NamedPointer kPointers[] = {
#define TESMAR_POINTER(word, Type, name) {#name, &engine.name},
#define TESMAR_GAP(word, count)
#include "core/objects/engine_pointers.inc"
    {"my", &engine.me},
    {"your", &engine.you},
};

}  // namespace

// Static addresses are constant expressions, so the block is complete before any dynamic
// initialiser runs.
constinit EngineVarBlock engine = EmptyBlock();

// Both are overwritten in place, so addresses taken earlier stay good. The table of variable
// addresses becomes null too, until EngVar_RegisterAll fills it again.
void EngineBlock_Reset() {
    storage = {};
    engine = EmptyBlock();
}

std::span<const NamedPointer> EngineBlock_Pointers() { return kPointers; }

}  // namespace tesmar
