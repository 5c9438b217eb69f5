// Decals: patches of a bitmap laid onto a model, a terrain or a level mesh where the last trace hit it. A decal is a
// particle record that owns a small mesh and hangs in the chain of what it lies on, so that it is drawn and freed with
// its owner. A decal on an entity lies in the entity's own coordinates and moves with it.
#pragma once

#include "render/draw_context.h"
#include "render/particle/particle_record.h"

namespace tesmar {

struct BMAP;
struct ModelRecord;

/// Lays a decal of `bitmap` (the white bitmap for null), `size` wide (0: the bitmap's width) and turned by `angle`
/// degrees, where `hit` says, onto `model` (null: the one that was hit, else the entity's). `record` is an old decal
/// to build again in place; a `capacity` above 0 sizes its mesh for that many triangles, so that it can be refilled.
/// Null when nothing can carry it; a decal that finds no triangle is returned all the same, and never drawn.
ParticleRecord* Decal_Create(ENTITY* entity, BMAP* bitmap, var size, var angle, ModelRecord* model,
                             ParticleRecord* record, int capacity);

/// Decal `n`, from 0, of those that lie on the entity, or on part `part` of its model (a chunk, a mesh of a level; see
/// Model_Part) when the model has parts; null past the last.
ParticleRecord* Decal_Nth(ENTITY& entity, int part, int n);

/// Draws the decals that hang on the object's entity and on its mesh, with the world matrix that is set.
void Decal_DrawObject(DrawContext& object);

/// Moves a decal that keeps its source vertices with the entity's present pose. False if it cannot.
bool Decal_RefreshFromMesh(ParticleRecord& record, ENTITY& entity);

}  // namespace tesmar
