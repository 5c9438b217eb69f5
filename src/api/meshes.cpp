// Script functions that reach into the vertices and the device meshes of an entity or of the level.
#include "generated/api/meshes.h"

#include "api/arguments.h"
#include "api/model_arguments.h"
#include "world/entity/entity.h"
#include "world/model/frames.h"
#include "world/model/mesh_buffers.h"
#include "world/model/vertex_access.h"
#include "world/terrain/terrain_chunks.h"

namespace tesmar::api {
namespace {

VertexInfo shared_info;

bool IsDetailLevel(var detail) { return detail >= 0 && Var_ToInt(detail) < kMeshLevels; }

}  // namespace

VertexInfo* ent_getvertex(ENTITY* entity, VertexInfo* info, var vertex) {
    entity = EntityOrLevel(entity);
    if (!entity || !ValidOrNull(info)) return nullptr;
    if (!info) info = &shared_info;
    return Ent_GetVertex(*entity, *info, IndexArg(vertex)) ? info : nullptr;
}

VertexInfo* ent_setvertex(ENTITY* entity, VertexInfo* info, var vertex) {
    entity = EntityOrLevel(entity);
    return entity && ValidPointers(info) && Ent_SetVertex(*entity, *info, IndexArg(vertex)) ? info : nullptr;
}

var ent_nextvertex(ENTITY* terrain, VECTOR* position) {
    if (!IsEntityArg(terrain) || !ValidPointers(position)) return 0;
    return Var_FromInt(Terrain_NextVertex(*terrain, Vec_VarToFloat(*position)));
}

var ent_fixnormals(ENTITY* entity, var frame) {
    if (!IsEntityArg(entity)) return 0;
    Mesh_Commit(*entity);
    Ent_FixNormals(*entity, IndexArg(frame));
    return frame;
}

void* ent_mesh(ENTITY* entity, var part) { return ent_getmesh(entity, part, 0); }

void* ent_getmesh(ENTITY* entity, var part, var detail) {
    entity = EntityOrLevel(entity);
    return entity && detail >= 0 ? Ent_MeshQuery(*entity, Var_ToInt(part), Var_ToInt(detail)) : nullptr;
}

var ent_setmesh(ENTITY* entity, void* mesh, var part, var detail) {
    entity = EntityOrLevel(entity);
    if (!entity || !ValidPointers(mesh) || !IsDetailLevel(detail)) return 0;
    return Var_FromBool(Ent_SetMesh(*entity, static_cast<ID3DXMesh*>(mesh), Var_ToInt(part), Var_ToInt(detail)));
}

var ent_buffers(ENTITY* entity, var part, var detail, void** vertices, void** indices, void** subsets) {
    entity = EntityOrLevel(entity);
    if (!entity || !ValidOrNull(vertices, indices, subsets) || !IsDetailLevel(detail)) return 0;
    const LockedMesh mesh = Ent_LockForScript(*entity, Var_ToInt(part), Var_ToInt(detail));
    if (vertices) *vertices = mesh.vertices.data();
    if (indices) *indices = mesh.triangles.data();
    if (subsets) *subsets = mesh.triangle_skins.data();
    return Var_FromInt(std::ssize(mesh.triangles));
}

}  // namespace tesmar::api
