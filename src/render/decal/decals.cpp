/*
 * Builds decal meshes at the last trace hit, finds them again, keeps them on moving surfaces and
 * draws them. Decal_Create turns the hit into a box, has one shared DecalBuilder gather the
 * triangles inside it, copies these into a D3DX mesh and hangs the record on the chain of an
 * entity or of a mesh. Decal_DrawObject later walks both chains, and while the entity is marked
 * kMeshChanged it first moves the vertices through the list that KeepSources stored. Hits and
 * models use engine axes, while the builder and the finished meshes use Direct3D axes, so y and z
 * are swapped wherever data crosses between them.
 */
#include "render/decal/decals.h"

#include <d3dx9.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/diag/errors.h"
#include "core/memory/heap.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/hit_info.h"
#include "core/state.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "gfx/device/d3d_error.h"
#include "gfx/device/device.h"
#include "gfx/draw/frame.h"
#include "gfx/mesh/mesh_vertex.h"
#include "gfx/state/render_state.h"
#include "render/decal/decal_builder.h"
#include "render/entity/debug_overlay.h"
#include "render/entity/mesh_draw.h"
#include "render/particle/particles.h"
#include "world/entity/entity.h"
#include "world/entity/placement.h"
#include "world/level/level.h"
#include "world/model/entity_space.h"
#include "world/model/frames.h"
#include "world/model/mesh_buffers.h"
#include "world/model/mesh_data.h"

namespace tesmar {
namespace {

constexpr uint32_t kDecalModels = kModelMesh | kModelTerrain | kModelLevelMesh;
// Bits of a var, which has 10 fractional bits: 4 * 1024 = 0x1000 and 8 * 1024 = 0x2000.
constexpr uint32_t kForceWhole = 0x1000, kForceCut = 0x2000;  // PARTICLE_MODE 4 and 8
// Negative values bring the depth nearer to the viewer; the slope part grows with the tilt of the
// surface, where a constant alone would be too little.
constexpr float kDecalDepthBias = -0.00002f, kDecalSlopeBias = -1.0f;
constexpr uint32_t kDecalWireColor = 0xFF0000FF;

// SetRenderState takes a DWORD but reads these states as a float, so the bits are copied
// unchanged: -1.0f is passed as 0xBF800000. A plain cast would convert the number instead.
DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Made on first use and then shared by all decals, which spares allocating its room again. Its
// contents last until the next Begin, so they must be copied out before another decal is started.
DecalBuilder& Builder() {
    static DecalBuilder builder;
    return builder;
}

// Cutting makes corners that match no mesh vertex, so a decal that has to follow animation needs
// whole triangles. If both bits of particle_mode are set, cutting wins. With neither, models of
// more than one frame and meshes with a nonzero highest_lod are taken whole.
bool WholeTriangles(const ModelRecord& model) {
    if (ev::particle_mode & kForceCut) return false;
    if (ev::particle_mode & kForceWhole) return true;
    const MeshData* mesh = Model_Mesh(&model);
    return model.frame_count > 1 || (mesh && mesh->highest_lod != 0);
}

/// The model's triangles in the pose that the entity shows, in the model's own space.
void Collect(DecalBuilder& builder, const ModelRecord& model, ENTITY* entity) {
    const MeshData* mesh = Model_Mesh(&model);
    if (!mesh) return;
    const std::span<const FrameVertex> vertices = Mesh_PosedVertices(model, entity);
    // The result is ignored on purpose: a full builder keeps what it has, and the decal merely
    // ends early. The final `true` swaps y and z, as the vertices are in engine axes and the
    // placement is in Direct3D's.
    builder.Collect({reinterpret_cast<const std::byte*>(vertices.data()), sizeof(FrameVertex), vertices.size(),
                     Mesh_Triangles(*mesh, 0), true});
}

/// The chunks of a terrain around `chunk` that a decal of this size about `centre` reaches into, in the order in which
/// their triangles are collected: beyond +x, the row beyond +y from +x to -x, beyond -x, the row beyond -y from -x to
/// +x. Only chunks already moved to world coordinates count.
int ChunksReached(const ModelRecord& chunk, Vec3 centre, float size, ModelRecord* (&reached)[8]) {
    // With max.x = 100, a centre at x = 90 and a size of 20 reach 110, so the +x neighbour is
    // wanted. Two sides and two rows of three give at most 8 chunks, the size of `reached`.
    const bool plus_x = centre.x + size > chunk.box.max.x, minus_x = centre.x - size < chunk.box.min.x;
    const bool plus_y = centre.y + size > chunk.box.max.y, minus_y = centre.y - size < chunk.box.min.y;
    int count = 0;
    const auto add = [&](ModelRecord* neighbour, bool wanted) {
        if (wanted && neighbour && (neighbour->flags & kModelPlaced)) reached[count++] = neighbour;
    };
    // Corner chunks are found through the neighbours of the row's middle chunk, so they are left
    // out when that one is absent. The middle needs no test of its own, since the caller has
    // already tested y.
    const auto add_row = [&](ModelRecord* row, ChunkSide first, bool first_wanted, ChunkSide last, bool last_wanted) {
        if (!row) return;
        add(row->neighbours[first], first_wanted);
        add(row, true);
        add(row->neighbours[last], last_wanted);
    };
    add(chunk.neighbours[kChunkPlusX], plus_x);
    if (plus_y) add_row(chunk.neighbours[kChunkPlusY], kChunkPlusX, plus_x, kChunkMinusX, minus_x);
    add(chunk.neighbours[kChunkMinusX], minus_x);
    if (minus_y) add_row(chunk.neighbours[kChunkMinusY], kChunkMinusX, minus_x, kChunkPlusX, plus_x);
    return count;
}

/// Fills a mesh with what the builder collected; false if a lock fails.
bool Fill(ID3DXMesh& mesh, const DecalBuilder& builder, int capacity) {
    uint16_t* indices = nullptr;
    if (!D3D_Check(mesh.LockIndexBuffer(0, reinterpret_cast<void**>(&indices)), "MIB")) return false;
    const auto triangles = builder.Triangles();
    // Runs over the faces of the mesh, not those collected: a mesh with capacity has spare faces,
    // and these get the degenerate triangle 0, 0, 0 in place of stale indices.
    for (size_t i = 0; i < mesh.GetNumFaces(); ++i) {
        const DecalTriangle t = i < triangles.size() ? triangles[i] : DecalTriangle{0, 0, 0};
        std::copy(t.begin(), t.end(), indices + i * 3);
    }
    mesh.UnlockIndexBuffer();

    MeshVertex* vertices = nullptr;
    if (!D3D_Check(mesh.LockVertexBuffer(0, reinterpret_cast<void**>(&vertices)), "MVB")) return false;
    const auto positions = builder.Positions();
    const auto normals = builder.Normals();
    for (size_t i = 0; i < positions.size(); ++i) {
        // Texture coordinates are worked out here once, from the positions at build time.
        // Decal_RefreshFromMesh leaves them alone, so the bitmap stays fixed to the surface as it
        // moves.
        const auto [u, v] = builder.TexCoords(positions[i]);
        vertices[i] = {positions[i], normals[i], u, v, 0, 0, {}, 1};
    }
    mesh.UnlockVertexBuffer();

    if (capacity <= 0) return true;
    DWORD* attributes = nullptr;
    if (!D3D_Check(mesh.LockAttributeBuffer(0, &attributes), "ATT")) return false;
    // Spare faces go to subset 1, and Decal_DrawObject draws just subset 0. With 30 triangles in a
    // mesh of 100 faces, faces 30 to 99 are thus left out.
    for (size_t i = 0; i < mesh.GetNumFaces(); ++i) attributes[i] = i < triangles.size() ? 0 : 1;
    mesh.UnlockAttributeBuffer();
    return true;
}

/// The mesh for what was collected: the old one if it has room, else a new one. Null if nothing was collected: the
/// old mesh, which shows what lay under the decal before, goes then.
ID3DXMesh* Build(const DecalBuilder& builder, ID3DXMesh* old, int capacity) {
    // Takes over `old`: it is either returned or released here, so the caller must replace its
    // pointer with the result.
    const auto triangles = builder.Triangles().size(), vertices = builder.Positions().size();
    if (triangles == 0 || vertices < 3) {
        if (old) old->Release();
        return nullptr;
    }
    // With a capacity the mesh gets the builder's full limits, so that later refills fit. Without
    // one the face count must match exactly, because no spare faces are marked then: 12 triangles
    // do not reuse a mesh of 10 faces, nor one of 15.
    const uint32_t faces = capacity > 0 ? builder.TriangleLimit() : static_cast<uint32_t>(triangles);
    const uint32_t room = capacity > 0 ? builder.VertexLimit() : static_cast<uint32_t>(vertices);
    ID3DXMesh* mesh = old;
    // A shadow decal whose capacity has grown needs a larger mesh; one without capacity is sized to its contents.
    if (mesh && (mesh->GetNumFaces() != faces || mesh->GetNumVertices() < room)) {
        mesh->Release();
        mesh = nullptr;
    }
    if (!mesh) mesh = Mesh_CreateFVF(faces, room, false);
    if (!mesh) return nullptr;
    // A mesh that could be filled only in part is dropped, so that it is not drawn with old or
    // undefined contents.
    if (!Fill(*mesh, builder, capacity)) {
        mesh->Release();
        return nullptr;
    }
    return mesh;
}

// Stores what Decal_RefreshFromMesh needs in the record's skills, as raw integers and not as
// scaled vars: the list's address in skill_x, the model's in skill_y and the number of entries in
// skill_z. The record owns the list. In cut mode or without a mesh all three become 0, which turns
// refreshing off.
void KeepSources(ParticleRecord& record, const DecalBuilder& builder, ModelRecord& model, int capacity) {
    auto* list = reinterpret_cast<uint16_t*>(static_cast<intptr_t>(record.skill_x));
    if (!builder.WholeTriangles() || !record.mesh) {
        if (list) Mem_Free(list);
        record.skill_x = record.skill_y = record.skill_z = 0;
        return;
    }
    const auto sources = builder.Sources();
    const size_t room = capacity > 0 ? static_cast<size_t>(builder.VertexLimit()) : sources.size();
    // skill_z is the number of entries last stored, which may be less than the room allocated. A
    // list that passes this test is therefore large enough, though one that was partly filled may
    // be replaced.
    if (list && static_cast<size_t>(record.skill_z) < room) {
        Mem_Free(list);
        list = nullptr;
    }
    if (!list) list = Mem_AllocArray<uint16_t>(std::max<size_t>(room, 1), "IND");
    std::copy(sources.begin(), sources.end(), list);
    record.skill_x = static_cast<var>(reinterpret_cast<intptr_t>(list));
    record.skill_y = static_cast<var>(reinterpret_cast<intptr_t>(&model));
    record.skill_z = static_cast<var>(sources.size());
}

}  // namespace

ParticleRecord* Decal_Create(ENTITY* entity, BMAP* bitmap, var size, var angle, ModelRecord* model,
                             ParticleRecord* record, int capacity) {
    if (ev::freeze_mode > 0 || !Level_IsLoaded()) return nullptr;
    const HitInfo& hit = *engine.hit;
    if (!model) model = hit.model ? hit.model : entity ? entity->model : nullptr;
    if (!model || !(model->flags & kDecalModels) || !Model_Mesh(model)) return nullptr;
    if (!bitmap) bitmap = Bmap_Fallback();
    float width = size == 0 ? static_cast<float>(bitmap ? bitmap->width : 0) : Var_ToFloat(size);
    if (!(width > 0)) return nullptr;
    // decal_clip is an angle in degrees, and the builder is given its cosine: 60 becomes 0.5.
    const float facing = std::cos(Var_ToFloat(ev::decal_clip) * std::numbers::pi_v<float> / 180);

    if (!record) {
        record = Particle_Alloc();
        if (!record) return nullptr;
        // Build treats record->mesh as an old mesh to reuse, so a newly allocated record must not
        // bring one along.
        Particle_FreeMesh(*record);
        const var grey = Var_FromInt(128);
        record->color = {grey, grey, grey};
        record->alpha = Var_FromInt(50);
    } else {
        // The record is attached again below, perhaps to another owner, so it has to leave its
        // present chain first. Its colour and alpha are kept.
        Particle_Unlink(*record);
    }
    // Assigned, not added: a rebuilt decal loses its earlier flags, among them kModelOwner, which
    // would be wrong if it now lies on an entity.
    record->flags = ParticleFlag::kAttached | ParticleFlag::kNewStyle;
    record->lifespan = kEndlessLife;
    record->bmap = bitmap;
    record->size = Var_FromFloat(width);
    record->decal_angle = angle;

    Vec3 centre, normal;  // engine axes, in the space that the decal lies in
    ParticleRecord** chain;
    // Chunks and placed models hold world coordinates, so decals on them stay in world space and
    // hang on the mesh. Other decals with an entity are built in its local space, and the world
    // matrix carries them along.
    const bool on_entity = entity && !(entity->model->flags & kModelChunk) && !(model->flags & kModelPlaced);
    if (on_entity) {
        record->owner = entity;
        entity->eflags &= ~EntState::kMeshChanged;
        chain = &entity->decals;
        // The matrix must be current before the hit is brought into local space with it.
        Ent_UpdateMatrix(*entity);
        centre = Ent_WorldToLocal(*entity, Vec_VarToFloat(hit.position));
        // The transpose turns the direction back into the entity's axes. Scale in the matrix can
        // change its length, which is set right by the normalization below.
        normal = Vec_MulMat(Vec_VarToFloat(hit.normal), Mat_Transpose(entity->matrix));
        // The world matrix will enlarge the decal again, so the width is divided by roughly the
        // mean scale. At scale 2 on all axes this is 6 * 0.33 = 1.98: a width of 100 becomes about
        // 50.5 and is drawn about 101 wide.
        const float scale = Var_ToFloat(entity->scale.x + entity->scale.y + entity->scale.z) * 0.33f;
        if (scale > 0) width /= scale;
    } else {
        record->owner = model;
        record->flags |= ParticleFlag::kModelOwner;
        chain = &Model_Mesh(model)->decals;
        centre = Vec_VarToFloat(hit.position);
        normal = Vec_VarToFloat(hit.normal);
    }
    normal = Vec_NormalizeUnit(normal);
    record->position = Vec_FloatToVar(centre);
    record->velocity = Vec_FloatToVar(normal);
    Particle_Attach(*chain, *record);

    const Vec3 n = Vec_SwapYZ(normal);
    // The width serves as height and depth too. A width of 32 reaches 16 to each side of the
    // centre, and 32 both in front of the surface and behind it.
    const DecalPlacement placement = {Vec_SwapYZ(centre), n, Decal_Axis(n, Var_ToFloat(angle)), width, width, width};
    DecalBuilder& builder = Builder();
    builder.Begin(placement, capacity, WholeTriangles(*model), facing);
    Collect(builder, *model, on_entity ? entity : nullptr);
    // A decal near the side of a terrain chunk lies on the chunks beyond it as well; all are in world coordinates.
    if ((model->flags & (kModelChunk | kModelPlaced)) == (kModelChunk | kModelPlaced)) {
        ModelRecord* reached[8];
        // The chunk that was hit has been collected already, so its neighbours get only the room
        // that is left.
        const int count = ChunksReached(*model, centre, width, reached);
        for (int i = 0; i < count; ++i) Collect(builder, *reached[i], nullptr);
    }
    // Must come before KeepSources, which looks at record->mesh to decide whether a source list is
    // needed.
    record->mesh = Build(builder, record->mesh, capacity);
    KeepSources(*record, builder, *model, capacity);
    return record;
}

ParticleRecord* Decal_Nth(ENTITY& entity, int part, int n) {
    ModelRecord* model = entity.model;
    const bool has_parts = model && ((model->flags & kModelLevel) || model->next_chunk);
    ParticleRecord* decal = entity.decals;
    // For a model with parts only the chosen part's mesh chain is searched, not the entity's own.
    // An `n` of 0 or less gives the first decal.
    if (has_parts) {
        const ModelRecord* chosen = Model_Part(*model, part);
        decal = chosen ? Model_Mesh(chosen)->decals : nullptr;
    }
    for (; decal && n > 0; --n) decal = decal->chain_next;
    return decal;
}

bool Decal_RefreshFromMesh(ParticleRecord& record, ENTITY& entity) {
    const auto* sources = reinterpret_cast<const uint16_t*>(static_cast<intptr_t>(record.skill_x));
    auto* model = reinterpret_cast<ModelRecord*>(static_cast<intptr_t>(record.skill_y));
    // The source numbers fit only the mesh they were taken from, so a changed model ends
    // refreshing. The stored model pointer is merely compared until it is known to equal the
    // entity's.
    if (!sources || !model || !record.mesh || model != entity.model) return false;
    const std::span<const FrameVertex> posed = Mesh_PosedVertices(*model, &entity);
    MeshVertex* vertices = nullptr;
    if (!D3D_Check(record.mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices)), "MVB")) return false;
    // A mesh with capacity can have more vertices than sources; the rest are unused and stay as
    // they are.
    const size_t count = std::min<size_t>(record.mesh->GetNumVertices(), static_cast<size_t>(record.skill_z));
    for (size_t i = 0; i < count; ++i) {
        // A number beyond the posed vertices leaves that decal vertex where it was.
        if (sources[i] >= posed.size()) continue;
        vertices[i].position = Vec_SwapYZ(posed[sources[i]].position);
        vertices[i].normal = Vec_SwapYZ(posed[sources[i]].normal);
    }
    record.mesh->UnlockVertexBuffer();
    return true;
}

void Decal_DrawObject(DrawContext& object) {
    IDirect3DDevice9* device = engine_state.video ? D3D_GetDevice() : nullptr;
    if (!device) return;
    ENTITY* entity = object.entity;
    // The context may be a copy that draws a chunk or detail level in the model's place. Comparing
    // the models keeps the entity's own decals from being drawn again with each of these.
    ParticleRecord* chains[2] = {entity && object.model == entity->model ? entity->decals : nullptr,
                                 Model_Mesh(object.model) ? Model_Mesh(object.model)->decals : nullptr};
    for (ParticleRecord* first : chains) {
        for (ParticleRecord* r = first; r && object.Alive(); r = r->chain_next) {
            if (!r->mesh || (r->flags & ParticleFlag::kHidden)) continue;
            // The result does not matter: a decal without sources stays as it was built. The flag
            // is cleared after both chains, so that one decal does not use it up for the next.
            if (entity && (entity->eflags & EntState::kMeshChanged)) Decal_RefreshFromMesh(*r, *entity);
            Render_SetMaps(r->bmap);
            engine.render_mesh = r->mesh;
            // The decal is drawn as its owner would be, with the decal's own transparency and material.
            ENTITY stand_in{};
            // States are set from an entity, so the owner's fields are changed for the moment and
            // put back after the draw; any new exit from this block must restore them too. Without
            // an entity an empty one takes its place.
            ENTITY& drawn = entity ? *entity : stand_in;
            const var alpha = drawn.alpha;
            const uint32_t flags = drawn.flags;
            MATERIAL* const material = drawn.material;
            // Without TRANSLUCENT the decal keeps the owner's alpha and flags, so it is
            // translucent if its owner is.
            if (r->flags & ParticleFlag::TRANSLUCENT) {
                drawn.alpha = r->alpha;
                drawn.flags |= EntFlag::TRANSLUCENT;
            }
            if (r->material) drawn.material = r->material;
            DrawContext decal = object;
            decal.entity = &drawn;
            if (!object.view.material_override) engine.render_d3dmaterial = nullptr;  // the decal's own colours
            Mesh_SetEntityStates(decal, r->bmap, drawn.flags);
            // A decal lies in the plane of what it covers, so it is pulled a little toward the camera.
            device->SetRenderState(D3DRS_DEPTHBIAS, FloatBits(kDecalDepthBias));
            device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, FloatBits(kDecalSlopeBias));
            D3D_CheckDraw(r->mesh->DrawSubset(0));
            if (Debug_OverlayWanted(decal)) Debug_DrawWireframe(r->mesh, 0, kDecalWireColor);
            // Later draws must not inherit the bias. Plain 0 will do here, as 0.0f has all bits
            // zero.
            device->SetRenderState(D3DRS_DEPTHBIAS, 0);
            device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
            drawn.alpha = alpha;
            drawn.flags = flags;
            drawn.material = material;
        }
    }
    if (entity) entity->eflags &= ~EntState::kMeshChanged;
}

}  // namespace tesmar
