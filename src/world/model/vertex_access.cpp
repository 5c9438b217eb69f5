// Reads and writes single vertices. A write goes to the frames and, if a script holds it, to the locked buffer too.
#include "world/model/vertex_access.h"

#include "world/entity/entity.h"
#include "world/model/frames.h"
#include "world/model/mesh_buffers.h"
#include "world/model/mesh_state.h"
#include "world/terrain/terrain_chunks.h"

namespace tesmar {
namespace {

/// Moves a vertex and, if it is a source vertex, its copies.
void MoveVertex(const ENTITY& entity, ModelRecord& model, int index, Vec3 position) {
    const MeshData& mesh = *model.mesh;
    MeshFrame& frame = Mesh_VertexFrame(mesh, Ent_FrameIndex(entity));
    // A negative source marks a source vertex. A copy that is passed in moves alone, without its
    // source or the other copies.
    const bool with_copies = frame.vertices[index].source < 0;
    // Follows the chain of copies until a negative link. If source 5 has the copies 40 and 41, the
    // loop visits 5, 40 and 41; started at 40, it visits only 40.
    for (int i = index; i >= 0; i = with_copies ? frame.vertices[i].next_copy : -1) {
        frame.vertices[i].position = position;
        // The buffer keeps its positions in Direct3D axes, so Y and Z change places on the way.
        if (!mesh.buffers->locked.empty()) mesh.buffers->locked[i].position = Vec_SwapYZ(position);
    }
    // The boxes are only extended here. A vertex that moves inwards leaves them as large as
    // before.
    Box_AddPoint(model.box, position);
    if (!(model.flags & kModelPlaced)) Box_AddPoint(frame.box, position);
    Mesh_NoteEdit(model);
    // The buffer holds a pose, into which one moved vertex of one frame does not simply fit.
    if (!Mesh_IsStatic(mesh)) mesh.buffers->locked_key.frame = -1;
}

/// Sets the texture coordinates of one record's vertex, in its frames and in the buffer a script may hold.
void SetUv(ChunkVertex target, float u, float v) {
    ModelRecord& model = *target.chunk;
    const std::span<MeshVertex> locked = model.mesh->buffers->locked;
    MeshVertex unlocked;
    // Mesh_StoreVertex takes a whole vertex. Without a locked buffer one is built from the base
    // vertices, so that position and normal are stored back with their present values.
    if (locked.empty()) Vertex_ToDevice(unlocked, Mesh_BaseVertices(*model.mesh)[target.vertex]);
    // With a locked buffer the change is made in place, so a script that holds the buffer sees it
    // too.
    MeshVertex& vertex = locked.empty() ? unlocked : locked[target.vertex];
    vertex.u = u;
    vertex.v = v;
    Mesh_StoreVertex(*model.mesh, target.vertex, vertex);
    Mesh_NoteEdit(model);
}

/// Calls `write` for each copy of a vertex that the neighbouring chunks of a terrain keep on their common borders.
template <class Write>
void ForEachTwin(ChunkVertex vertex, Write write) {
    for (int rows = -1; rows <= 1; ++rows) {
        // The diagonal neighbours matter as well: a vertex at a corner where four chunks meet has
        // a twin in each of the other three.
        for (int columns = -1; columns <= 1; ++columns) {
            if (const auto twin = Terrain_SharedVertex(vertex, columns, rows)) write(*twin);
        }
    }
}

void WriteVertex(ENTITY& entity, ChunkVertex target, const MeshVertex& vertex) {
    const std::span<MeshVertex> locked = Mesh_LockVerticesForScript(entity, *target.chunk);
    // Without the buffer nothing is written at all, so the frames and the buffer do not drift
    // apart.
    if (locked.empty()) return;
    locked[target.vertex] = vertex;
    Mesh_StoreVertex(*target.chunk->mesh, target.vertex, vertex);
    // The store above deals with this one vertex. The move carries the position on to its copies
    // and the boxes, after turning it back from Direct3D axes.
    MoveVertex(entity, *target.chunk, target.vertex, Vec_SwapYZ(vertex.position));
}

std::optional<ChunkVertex> FindVertex(const ENTITY& entity, int index) {
    // Unlike Ent_SourceVertex, this does not pull an index that is out of range back to the
    // nearest vertex.
    ModelRecord* const first = Model_Part(*entity.model, 0);
    return first ? Terrain_VertexToChunk(*first, index) : std::nullopt;
}

/// How many records precede `part` in the entity's model; nothing if it is not among them.
std::optional<int> PartNumber(const ENTITY& entity, const ModelRecord* part) {
    int number = 0;
    for (const ModelRecord* other = Model_Part(*entity.model, 0); other; other = other->next_chunk, ++number) {
        if (other == part) return number;
    }
    return std::nullopt;
}

}  // namespace

int Ent_VertexCount(const ENTITY& entity) {
    const MeshData* const mesh = Model_Mesh(entity.model);
    if (!mesh) return 0;
    // A point on the border of chunks counts once here, though each of those chunks keeps its own
    // vertex for it. A grid of 65 by 65 has 4225.
    return entity.model->flags & kModelChunk ? mesh->whole_grid.columns * mesh->whole_grid.rows
                                             : mesh->source_vertex_count;
}

int Ent_FrameCount(const ENTITY& entity) { return std::max(entity.model->frame_count, 1); }

int Ent_SkinCount(const ENTITY& entity) {
    return Model_Mesh(entity.model) ? std::ssize(entity.model->mesh->skins) : Ent_FrameCount(entity);
}

std::optional<ChunkVertex> Ent_SourceVertex(const ENTITY& entity, int index) {
    ModelRecord& model = *entity.model;
    const int count = Ent_VertexCount(entity);
    // Besides a missing mesh this catches a count of 0, for which the upper limit of the clamp
    // below would be -1 and so less than the lower.
    if (count <= 0) return std::nullopt;
    // With 100 vertices, index 250 becomes 99 and index -3 becomes 0.
    index = std::clamp(index, 0, count - 1);
    if (!(model.flags & kModelChunk)) return ChunkVertex{&model, index};
    return Terrain_VertexToChunk(model, index);
}

const FrameVertex& Mesh_Vertex(const ENTITY& entity, ChunkVertex vertex) {
    return Mesh_VertexFrame(*vertex.chunk->mesh, Ent_FrameIndex(entity)).vertices[vertex.vertex];
}

void Mesh_SetVertexPosition(ENTITY& entity, ChunkVertex vertex, Vec3 position) {
    if (vertex.chunk->flags & kModelTerrain) {
        const Vec3 old = Mesh_Vertex(entity, vertex).position;
        // Only the height is taken over, which keeps the vertices of a terrain on their grid.
        position = {old.x, old.y, position.z};
    }
    MoveVertex(entity, *vertex.chunk, vertex.vertex, position);
    // The twins get the final position, with the terrain's rule already applied, so no gap opens
    // between chunks.
    ForEachTwin(vertex, [&](ChunkVertex twin) { MoveVertex(entity, *twin.chunk, twin.vertex, position); });
}

void Mesh_SetVertexUv(ChunkVertex vertex, float u, float v) {
    SetUv(vertex, u, v);
    ForEachTwin(vertex, [&](ChunkVertex twin) { SetUv(twin, u, v); });
}

bool Ent_GetVertex(ENTITY& entity, VertexInfo& info, int index) {
    const std::optional<ChunkVertex> found = FindVertex(entity, index);
    if (!found) return false;
    // The buffer has to be locked first, because info.vertex points right into it and the normal
    // is read from there.
    const std::span<MeshVertex> locked = Mesh_LockVerticesForScript(entity, *found->chunk);
    if (locked.empty()) return false;

    const MeshData& mesh = *found->chunk->mesh;
    info.vertex = &locked[found->vertex];
    // The buffer of an animated mesh holds a pose, so the position comes from the entity's current
    // frame instead. Only for a static mesh are the two the same.
    info.position =
        Mesh_IsStatic(mesh)
            ? Vec_D3DToVar(info.vertex->position)
            : Vec_FloatToVar(Mesh_VertexFrame(mesh, Ent_FrameIndex(entity)).vertices[found->vertex].position);
    info.normal = Vec_D3DToVar(info.vertex->normal);
    // Vertices are numbered from 1 within their chunk, but chunks from 0. Ent_SetVertex takes the
    // 1 off again. The texture coordinates and the triangle number in the record are not touched.
    info.vertex_number = Var_FromInt(found->vertex + 1);
    info.chunk_number = Var_FromInt(*PartNumber(entity, found->chunk));
    info.chunk = found->chunk;
    return true;
}

bool Ent_SetVertex(ENTITY& entity, VertexInfo& info, int index) {
    std::optional<ChunkVertex> target = FindVertex(entity, index);
    // Parts 0 and 1 are the same record unless the model consists of several.
    const bool has_parts = Model_Part(*entity.model, 0) != Model_Part(*entity.model, 1);
    // The chunk is looked up among the entity's own records before anything is read through it, so
    // a pointer left from another model falls back to `index`. A vertex number of 8 means index 7.
    if (has_parts && PartNumber(entity, info.chunk)) target = {info.chunk, Var_ToInt(info.vertex_number) - 1};
    // This range check is needed for the number out of `info`: a vertex number of 0 arrives here
    // as -1.
    if (!target || target->vertex < 0 || target->vertex >= target->chunk->mesh->vertex_count) return false;
    const std::span<MeshVertex> locked = Mesh_LockVerticesForScript(entity, *target->chunk);
    if (locked.empty()) return false;

    // Without a vertex of its own the record borrows the one in the buffer and changes just the
    // position, so normal and texture coordinates keep their values.
    if (!info.vertex) {
        info.vertex = &locked[target->vertex];
        info.vertex->position = Vec_VarToD3D(info.position);
    }
    // A copy is taken because info.vertex may point into the very buffer that the writes below
    // lock and change.
    const MeshVertex vertex = *info.vertex;
    WriteVertex(entity, *target, vertex);
    ForEachTwin(*target, [&](ChunkVertex twin) { WriteVertex(entity, twin, vertex); });
    entity.emask |= EntEvent::DYNAMIC;
    return true;
}

}  // namespace tesmar
