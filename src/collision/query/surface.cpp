// Finds the surface under a contact from the triangle's source: a face of a level or a map, a subset of a level mesh,
// or a model's skin. Indices come from files and from scripts' meshes, so each is checked before it is followed.
#include "collision/query/surface.h"

#include <algorithm>

#include "collision/shapes/map_shape.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/hit_info.h"
#include "core/objects/strings.h"
#include "gfx/mesh/mesh_vertex.h"
#include "world/entity/entity.h"
#include "world/level/level.h"
#include "world/level/level_record.h"
#include "world/model/frames.h"
#include "world/model/mesh_data.h"
#include "world/model/mesh_state.h"
#include "world/model/model_record.h"
#include "world/terrain/terrain_chunks.h"

namespace tesmar {
namespace {

constexpr int kNeutralLight = 128;
/// A face's light is its lightmap's brightness raised by this; a mesh's, without a lightmap, is this less one.
constexpr int kLightmapLift = 128;
constexpr int kMeshLight = 127;
constexpr int kMaxSurfaceValue = 255;
/// A level mesh's subset flags, shifted down by this, are the hit record's flags.
constexpr int kSubsetFlagShift = 6;
constexpr uint32_t kHitWhatBits = kHitLevel | kHitEntity;

/// The vertex at the hit point that the hit record points to, in the device's axes as a mesh's vertices are.
MeshVertex interpolated_vertex;

const char* NameOf(const BMAP* bitmap) { return bitmap && bitmap->name ? bitmap->name : ""; }

std::optional<SurfaceDetails> FaceSurfaceAt(const LevelRecord& level, uint32_t face, Vec3 point) {
    if (face >= level.faces.size() || !level.faces[face].surface) return std::nullopt;
    return Face_LightmapSurface(level, Face_TexelNearest(level.faces[face], point));
}

/// The model record of a mesh part that was hit: of a level mesh, of a terrain chunk, or the entity's own model.
ModelRecord* PartModel(const ENTITY* owner, uint32_t part) {
    if (owner) return Model_Mesh(owner->model) ? Ent_ChainNth(owner->model, static_cast<int>(part)) : nullptr;
    const LevelRecord* level = Level_State().record;
    return level && part < level->meshes.size() ? level->meshes[part] : nullptr;
}

/// The first record of the chain that holds a part: the entity's model, or the level's first mesh.
const ModelRecord* FirstPart(const ENTITY* owner) {
    if (owner) return owner->model;
    const LevelRecord* level = Level_State().record;
    return level && !level->meshes.empty() ? level->meshes.front() : nullptr;
}

/// The number by which the vertex functions know a vertex of a part: over the whole grid of a terrain in chunks, or
/// over all the meshes of a level.
int32_t WholeVertexNumber(const ENTITY* owner, ModelRecord& part, int32_t vertex) {
    const ModelRecord* first = FirstPart(owner);
    const std::optional<int> whole = first ? Terrain_ChunkToVertex(*first, {&part, vertex}) : std::nullopt;
    return whole.value_or(vertex);
}

/// Where p lies between the corners, as the weights of b and c; those of a degenerate triangle put it at a.
std::pair<float, float> Barycentric(Vec3 a, Vec3 b, Vec3 c, Vec3 p) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float bb = Vec_Dot(ab, ab), bc = Vec_Dot(ab, ac), cc = Vec_Dot(ac, ac);
    const float pb = Vec_Dot(ap, ab), pc = Vec_Dot(ap, ac);
    const float denominator = bb * cc - bc * bc;
    if (!(std::abs(denominator) > 1e-12f)) return {0, 0};
    return {(cc * pb - bc * pc) / denominator, (bb * pc - bc * pb) / denominator};
}

/// The texel of a bitmap under texture coordinates, wrapped into it. Null without a bitmap of known size.
std::optional<std::pair<int, int>> TexelOf(const BMAP* bitmap, float u, float v) {
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return std::nullopt;
    const auto wrap = [](float coordinate, int size) {
        const int texel = Int_Truncate(coordinate * static_cast<float>(size)) % size;
        return texel < 0 ? texel + size : texel;
    };
    return std::pair{wrap(u, bitmap->width), wrap(v, bitmap->height)};
}

/// What the triangle's subset or skin gives: its textures, its material and, for a level's mesh, its light and flags.
struct MeshSkin {
    uint32_t number = 0;
    BMAP *first = nullptr, *second = nullptr;
    MATERIAL* material = nullptr;
    const LevelSubset* subset = nullptr;
};

MeshSkin SkinOf(const MeshData& mesh, uint32_t triangle) {
    MeshSkin skin;
    skin.number = triangle < mesh.triangle_skins.size() ? mesh.triangle_skins[triangle] : 0;
    if (!mesh.subsets.empty()) {
        if (skin.number >= mesh.subsets.size()) return skin;
        skin.subset = &mesh.subsets[skin.number];
        skin.first = skin.subset->texture;
        skin.second = skin.subset->lightmap;
        skin.material = skin.subset->material;
        return skin;
    }
    if (skin.number < mesh.skins.size()) skin.first = mesh.skins[skin.number];
    if (skin.number < mesh.skin_materials.size()) skin.material = mesh.skin_materials[skin.number];
    return skin;
}

/// The hit point's vertex, from the corners, which are in the model's coordinates, and the hit point in the world's.
void Interpolate(const ENTITY* owner, const ModelRecord& model, std::array<const FrameVertex*, 3> corners, Vec3 point) {
    std::array<Vec3, 3> positions;
    for (int i = 0; i < 3; ++i) positions[i] = corners[i]->position;
    if (owner && !(model.flags & kModelPlaced)) {
        const GeomPose pose = {Vec_VarToFloat(owner->pos), Mat_FromAngle(owner->angle)};
        const Vec3 scale = Vec_VarToFloat(owner->scale);
        for (Vec3& position : positions) position = pose.ToWorld(Vec_MulComponents(position, scale));
    }
    const auto [wb, wc] = Barycentric(positions[0], positions[1], positions[2], point);
    const float wa = 1 - wb - wc;
    const auto mix = [&](auto field) {
        return field(*corners[0]) * wa + field(*corners[1]) * wb + field(*corners[2]) * wc;
    };
    MeshVertex& out = interpolated_vertex;
    Vertex_ToDevice(out, *corners[0]);
    out.position = Vec_SwapYZ(positions[0] * wa + positions[1] * wb + positions[2] * wc);
    out.normal = Vec_SwapYZ(mix([](const FrameVertex& v) { return v.normal; }));
    out.u = mix([](const FrameVertex& v) { return v.u; });
    out.v = mix([](const FrameVertex& v) { return v.v; });
    out.u2 = mix([](const FrameVertex& v) { return v.u2; });
    out.v2 = mix([](const FrameVertex& v) { return v.v2; });
}

}  // namespace

SurfaceDetails Face_LightmapSurface(const LevelRecord& level, const FaceTexel& texel) {
    const LevelFace& face = *texel.face;
    const LevelSurface& surface = *face.surface;
    SurfaceDetails details;
    details.texture = surface.texture ? surface.texture->name : "";
    details.flags = surface.flags;
    details.fog = surface.fog;
    const int ambient = surface.ambient;
    if (face.flags & FaceFlag::kFlat) {
        details.light = details.blue = details.green = details.red = ambient;
        return details;
    }
    details.light = 0;
    if (!face.lightmap_texels) return details;
    // The reader has checked that the face's rectangle of texels lies within its page.
    const int shift = face.mapping.lightmap_shift;
    const size_t row = static_cast<size_t>(texel.t >> shift), column = static_cast<size_t>(texel.s >> shift);
    const uint8_t* bytes = face.lightmap_texels + kLightmapTexelSize * (row * level.lightmap_size + column);
    details.blue = bytes[0] + ambient;
    details.green = bytes[1] + ambient;
    details.red = bytes[2] + ambient;
    details.light = (bytes[0] + bytes[1] + bytes[2]) / 3 + kLightmapLift + ambient;
    return details;
}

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
        if (!level || !level->meshes.empty()) return std::nullopt;
        return FaceSurfaceAt(*level, contact.triangle->index, contact.point);
    }
    const LevelRecord* map = Model_Level(owner->model);
    if (!map || !map->meshes.empty()) return std::nullopt;
    const GeomPose pose = {Vec_VarToFloat(owner->pos), Mat_FromAngle(owner->angle)};
    return FaceSurfaceAt(*map, contact.triangle->index, pose.ToLocal(contact.point));
}

void Collide_NoteHitTriangle(const CollContact& contact) {
    HitInfo& hit = *engine.hit;
    hit.triangle = contact.triangle ? Var_FromInt(static_cast<int32_t>(contact.triangle->index) + 1) : 0;
    hit.part = contact.triangle ? Var_FromInt(static_cast<int32_t>(contact.triangle->part)) : 0;
    hit.model = contact.triangle ? PartModel(contact.owner.Get(), contact.triangle->part) : nullptr;
}

void Collide_NoteMeshSurface(const CollContact& contact) {
    ENTITY* owner = contact.owner.Get();
    if (owner && (owner->model->flags & kModelSprite)) return;
    const TriangleSource source = contact.triangle.value_or(TriangleSource{0, 0});
    ModelRecord* model = PartModel(owner, source.part);
    const MeshData* mesh = Model_Mesh(model);
    if (!mesh) return;
    const std::span<const MeshTriangle> triangles = Mesh_Triangles(*mesh);
    const std::span<const FrameVertex> vertices = Mesh_BaseVertices(*mesh);
    if (source.index >= triangles.size()) return;
    const MeshTriangle& triangle = triangles[source.index];
    if (std::ranges::any_of(triangle, [&](uint16_t corner) { return corner >= vertices.size(); })) return;

    HitInfo& hit = *engine.hit;
    hit.mesh_vertex = &interpolated_vertex;
    hit.model = model;
    hit.triangle = Var_FromInt(static_cast<int32_t>(source.index) + 1);
    hit.part = Var_FromInt(static_cast<int32_t>(source.part));
    const FrameVertex& first_corner = vertices[triangle[0]];
    const int32_t vertex = first_corner.source >= 0 ? first_corner.source : triangle[0];
    hit.vertex = ev::hitvertex = Var_FromInt(WholeVertexNumber(owner, *model, vertex) + 1);
    const MeshSkin skin = SkinOf(*mesh, source.index);
    hit.skin_number = Var_FromInt(static_cast<int32_t>(skin.number));
    hit.skin = skin.first;
    hit.material = skin.material;
    const char* name = NameOf(skin.first);
    hit.texture_name = name;
    if (engine.tex_name) Str_SetLiteral(engine.tex_name, name);

    int ambient = 0;
    hit.flags &= kHitWhatBits;
    if (skin.subset) {
        hit.flags |= skin.subset->flags >> kSubsetFlagShift & ~kHitWhatBits;
        Collide_WriteTexFlags(skin.subset->flags);
        ev::tex_fog = Var_FromInt(std::min<int>(skin.subset->fog, kMaxSurfaceValue));
        ambient = skin.subset->ambient;
    }

    // The positions as the entity shows them; the texture coordinates are those of the first frame.
    const std::span<const FrameVertex> posed = owner ? Mesh_PosedVertices(*model, owner) : vertices;
    const std::span<const FrameVertex> corners = posed.size() == vertices.size() ? posed : vertices;
    Interpolate(owner, *model, {&corners[triangle[0]], &corners[triangle[1]], &corners[triangle[2]]}, contact.point);
    const MeshVertex& at = interpolated_vertex;

    hit.u1 = hit.v1 = hit.u2 = hit.v2 = 0;
    hit.color = {};
    ev::tex_light = Var_FromInt(std::clamp(ambient + kMeshLight, 0, kMaxSurfaceValue));
    if (const auto texel = TexelOf(skin.first, at.u, at.v)) {
        hit.u1 = Var_FromInt(texel->first);
        hit.v1 = Var_FromInt(texel->second);
    }
    if (const auto texel = TexelOf(skin.second, at.u2, at.v2)) {
        hit.u2 = Var_FromInt(texel->first);
        hit.v2 = Var_FromInt(texel->second);
        const BMAP& lightmap = *skin.second;
        if ((lightmap.format == 3 || lightmap.format == 4) && lightmap.pixels) {
            const size_t row_length = lightmap.row_length > 0 ? lightmap.row_length : lightmap.width;
            const uint8_t* bytes =
                lightmap.pixels + (texel->second * row_length + texel->first) * static_cast<size_t>(lightmap.format);
            hit.color = {Var_FromInt(bytes[0]), Var_FromInt(bytes[1]), Var_FromInt(bytes[2])};
            const int light = (bytes[0] + bytes[1] + bytes[2]) / 3 + ambient;
            ev::tex_light = Var_FromInt(std::clamp(light, 0, kMaxSurfaceValue));
        }
    }
    if (ev::tex_color != &hit.color) *ev::tex_color = hit.color;
}

}  // namespace tesmar
