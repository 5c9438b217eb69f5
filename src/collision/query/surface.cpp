// Finds the surface under a contact from the triangle's source: a subset of a level mesh, a face, or a model's skin.
// Indices come from files and from scripts' meshes, so each is checked before it is followed.
#include "collision/query/surface.h"

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/hit_info.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"
#include "world/model/mesh_data.h"
#include "world/model/model_record.h"

namespace tesmar {
namespace {

constexpr int kNeutralLight = 128;

const char* NameOf(const BMAP* bitmap) { return bitmap && bitmap->name ? bitmap->name : ""; }

std::optional<SurfaceDetails> FaceSurface(const LevelRecord& level, uint32_t face) {
    if (face >= level.faces.size() || !level.faces[face].surface) return std::nullopt;
    const LevelSurface& surface = *level.faces[face].surface;
    SurfaceDetails details;
    details.texture = surface.texture ? surface.texture->name : "";
    details.flags = surface.flags;
    details.fog = surface.fog;
    details.light = details.red = details.green = details.blue = surface.ambient;
    return details;
}

std::optional<uint32_t> SkinOf(const MeshData& mesh, uint32_t triangle) {
    if (triangle >= mesh.triangle_skins.size()) return std::nullopt;
    return mesh.triangle_skins[triangle];
}

std::optional<SurfaceDetails> LevelMeshSurface(const MeshData& mesh, uint32_t triangle) {
    const auto skin = SkinOf(mesh, triangle);
    if (!skin || *skin >= mesh.subsets.size()) return std::nullopt;
    const LevelSubset& subset = mesh.subsets[*skin];
    SurfaceDetails details;
    details.texture = NameOf(subset.texture);
    details.flags = subset.flags;
    details.fog = subset.fog;
    details.light = details.red = details.green = details.blue = subset.ambient;
    return details;
}

std::optional<SurfaceDetails> LevelSurfaceAt(const LevelRecord& level, const TriangleSource& source) {
    if (level.meshes.empty()) return FaceSurface(level, source.index);
    if (source.part >= level.meshes.size()) return std::nullopt;
    const MeshData* mesh = Model_Mesh(level.meshes[source.part]);
    return mesh ? LevelMeshSurface(*mesh, source.index) : std::nullopt;
}

std::optional<SurfaceDetails> ModelSurfaceAt(ModelRecord* model, const TriangleSource& source) {
    const MeshData* mesh = Model_Mesh(Ent_ChainNth(model, static_cast<int>(source.part)));
    if (!mesh) return std::nullopt;
    if (!mesh->subsets.empty()) return LevelMeshSurface(*mesh, source.index);
    const auto skin = SkinOf(*mesh, source.index);
    SurfaceDetails details;
    details.light = kNeutralLight;
    details.texture = skin && *skin < mesh->skins.size() ? NameOf(mesh->skins[*skin]) : "";
    return details;
}

/// The model record of a mesh part that was hit: of a level mesh, of a terrain chunk, or the entity's own model.
ModelRecord* PartModel(const ENTITY* owner, uint32_t part) {
    if (owner) return Model_Mesh(owner->model) ? Ent_ChainNth(owner->model, static_cast<int>(part)) : nullptr;
    const LevelRecord* level = Level_State().record;
    return level && part < level->meshes.size() ? level->meshes[part] : nullptr;
}

}  // namespace

std::optional<SurfaceDetails> Collide_SurfaceOf(const CollContact& contact) {
    const ENTITY* owner = contact.owner.Get();
    if (owner && (owner->model->flags & kModelSprite)) {
        SurfaceDetails details;
        details.light = kNeutralLight;
        details.texture = owner->model->file_name;
        return details;
    }
    if (!contact.triangle) return std::nullopt;
    if (!owner) {
        const LevelRecord* level = Level_State().record;
        return level ? LevelSurfaceAt(*level, *contact.triangle) : std::nullopt;
    }
    if (const LevelRecord* map = Model_Level(owner->model)) return LevelSurfaceAt(*map, *contact.triangle);
    return ModelSurfaceAt(owner->model, *contact.triangle);
}

void Collide_NoteHitTriangle(const CollContact& contact) {
    HitInfo& hit = *engine.hit;
    hit.triangle = contact.triangle ? Var_FromInt(static_cast<int32_t>(contact.triangle->index) + 1) : 0;
    hit.part = contact.triangle ? Var_FromInt(static_cast<int32_t>(contact.triangle->part)) : 0;
    hit.model = contact.triangle ? PartModel(contact.owner.Get(), contact.triangle->part) : nullptr;
}

void Collide_NoteHitVertex(const CollContact& contact) {
    HitInfo& hit = *engine.hit;
    const MeshData* mesh = Model_Mesh(hit.model);
    if (!mesh || !contact.triangle) return;
    const std::span<const MeshTriangle> triangles = Mesh_Triangles(*mesh);
    const std::span<const FrameVertex> vertices = Mesh_BaseVertices(*mesh);
    const uint32_t index = contact.triangle->index;
    if (index >= triangles.size() || triangles[index][0] >= vertices.size()) return;
    const FrameVertex& corner = vertices[triangles[index][0]];
    const int32_t source = corner.source >= 0 ? corner.source : triangles[index][0];
    hit.vertex = ev::hitvertex = Var_FromInt(source + 1);
    const auto skin = SkinOf(*mesh, index);
    hit.skin_number = skin ? Var_FromInt(static_cast<int32_t>(*skin)) : 0;
    hit.skin = skin && *skin < mesh->skins.size() ? mesh->skins[*skin] : nullptr;
    hit.material = skin && *skin < mesh->skin_materials.size() ? mesh->skin_materials[*skin] : nullptr;
}

}  // namespace tesmar
