// A level's shape: its meshes or faces, its tree, and its hulls.
#include <vector>

#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "gfx/material/material.h"
#include "world/level/level_parts.h"
#include "world/model/level_mesh.h"

namespace tesmar {
namespace {

// Turns a parsed level file into the shapes the engine draws and collides with.
// Level_BuildGeometry copies the planes first, because faces and hulls refer to them, then builds
// either meshes or faces, and last the tree with its hulls. Subsets and faces point into the
// record's surfaces, textures and lightmaps, so those must be in place beforehand. Vertices also
// widen the model's box. Only the main level exchanges hull sizes with the script variables.
MATERIAL* ChooseMaterial(const LevelSurface& surface, const LevelTexture* texture, uint32_t flags) {
    // The surface's own material wins over the texture's, and the engine's flat or shaded default
    // is the last resort.
    MATERIAL* material = surface.material ? surface.material : texture ? texture->material : nullptr;
    if (!material) material = flags & SurfaceFlag::kFlat ? engine.mat_flat : engine.mat_shaded;
    // The flag is set on the material itself, so it also holds wherever else that material is
    // used.
    if (material) material->flags |= kMtlOnSkin;
    return material;
}

LevelSubset BuildSubset(const LevelFileMesh::Subset& source, LevelRecord& level) {
    // A texture number beyond the list counts as no texture, and the subset then falls back to a
    // surface or default material.
    LevelTexture* texture = source.texture < level.textures.size() ? level.textures[source.texture] : nullptr;
    // Flat and turbulent surfaces get no lightmap, even if the file names a page for them.
    const bool lightmapped = !(source.flags & (SurfaceFlag::kFlat | SurfaceFlag::kTurbulent));
    if (source.flags & SurfaceFlag::kSky) level.has_sky = true;
    // A texture without pixels gives a null bitmap here, though its normal map and material are
    // still used.
    return {.flags = source.flags,
            .ambient = static_cast<int16_t>(Int_Truncate(source.ambient)),
            .fog = static_cast<uint8_t>(Int_Truncate(source.fog)),
            .texture = texture && texture->bitmap.pixels ? &texture->bitmap : nullptr,
            .lightmap = lightmapped && source.lightmap_page < level.lightmaps.size()
                            ? &level.lightmaps[source.lightmap_page]
                            : nullptr,
            .normal_map = texture ? texture->normal_map : nullptr,
            .material = ChooseMaterial(level.surfaces[source.surface], texture, source.flags)};
}

ModelRecord* BuildMesh(const LevelFileMesh& source, const LevelBuild& build) {
    std::vector<FrameVertex> vertices(source.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const LevelFileMesh::Vertex& vertex = source.vertices[i];
        vertices[i].position = vertex.position;
        vertices[i].u = vertex.uv[0];
        vertices[i].v = vertex.uv[1];
        vertices[i].u2 = vertex.lightmap_uv[0];
        vertices[i].v2 = vertex.lightmap_uv[1];
        Box_AddPoint(build.model.box, vertex.position);
    }
    // The two lists run in parallel: entry i of the second names the subset of triangle i.
    std::vector<MeshTriangle> triangles;
    std::vector<uint32_t> triangle_subsets;
    for (const LevelFileMesh::Triangle& triangle : source.triangles) {
        triangles.push_back(std::to_array(triangle.corners));
        triangle_subsets.push_back(triangle.subset);
    }
    std::vector<LevelSubset> subsets;
    for (const LevelFileMesh::Subset& subset : source.subsets) subsets.push_back(BuildSubset(subset, build.level));

    ModelRecord* mesh = Model_AddLevelMesh(build.model.file_name, {vertices, triangles, triangle_subsets, subsets});
    // Without a record the level cannot be finished, so the exception ends the whole build instead
    // of leaving a gap in the chain.
    if (!mesh) throw LevelAbandoned{};
    mesh->block_level = &build.level;
    return mesh;
}

void BuildMeshes(const LevelBuild& build) {
    const std::span<ModelRecord*> meshes = Level_NewArray<ModelRecord*>(build.file.meshes.size());
    size_t triangles = 0;
    for (size_t i = 0; i < meshes.size(); ++i) {
        meshes[i] = BuildMesh(build.file.meshes[i], build);
        // Links the meshes in file order, so three of them give 0 to 1 to 2, and the chain can be
        // followed from the first.
        if (i > 0) meshes[i - 1]->next_chunk = meshes[i];
        triangles += build.file.meshes[i].triangles.size();
    }
    // Set only when all meshes exist; if BuildMesh throws, the record never sees a half-filled
    // array.
    build.level.meshes = meshes;
    if (build.is_main) Diag_Printf(" %zu meshes %zu faces", meshes.size(), triangles);
}

void BuildFaces(const LevelBuild& build) {
    const LevelFile& file = build.file;
    LevelRecord& level = build.level;
    if (!file.vertices.empty() && EngVar_WarnLevel(4)) Level_Complain(kErrLevelWithoutMeshes, build.model.file_name);
    level.vertices = Level_CopyArray(file.vertices);
    for (Vec3 vertex : level.vertices) Box_AddPoint(build.model.box, vertex);

    // All faces share this one copy, each holding the part from first_corner on, so it must live
    // as long as they do.
    const std::span<const uint32_t> corners = Level_CopyArray(file.corners);
    level.faces = Level_NewArray<LevelFace>(file.faces.size());
    for (size_t i = 0; i < level.faces.size(); ++i) {
        const LevelFileFace& source = file.faces[i];
        LevelFace& face = level.faces[i];
        face.surface = &level.surfaces[source.surface];
        face.plane = &level.planes[source.plane];
        face.corners = corners.subspan(source.first_corner, source.corner_count);
        face.flags = source.flags;
        face.mapping = source.mapping;
        if (source.lightmap_page == kNoIndex) continue;
        face.lightmap = &level.lightmaps[source.lightmap_page];
        // The offset counts from the start of the first page, not of the face's own. This works
        // because BuildLightmaps lays the pages back to back in one block.
        face.lightmap_texels = level.lightmaps.front().pixels + source.lightmap_offset;
    }
}

/// A hull was built for one size of box. Where the file says which, scripts are told; else their word is taken.
void ExchangeHullBox(LevelHull& hull, bool in_file, VECTOR& script_min, VECTOR& script_max) {
    if (in_file) {
        // The hull's box is the script's box mirrored through the origin, so minimum and maximum
        // change places as well as sign. A clip box from (-16,-16,-32) to (16,16,24) gives scripts
        // -16,-16,-24 and 16,16,32.
        script_min = Vec_FloatToVar(-hull.clip_box.max);
        script_max = Vec_FloatToVar(-hull.clip_box.min);
    } else {
        hull.clip_box = {-Vec_VarToFloat(script_max), -Vec_VarToFloat(script_min)};
    }
}

void BuildTree(const LevelBuild& build) {
    const LevelFile& file = build.file;
    LevelRecord& level = build.level;
    level.nodes = Level_CopyArray(file.nodes);
    level.leaves = Level_CopyArray(file.leaves);
    level.leaf_items = Level_CopyArray(file.leaf_items);
    level.visibility = Level_CopyArray(file.visibility);
    level.visible_leaves = file.visible_leaves;

    // Hull 0 is for points and is derived from the nodes and leaves, so it has to follow their
    // copying.
    level.hulls[0] = {Level_CopyArray(Bsp_PointHull(level.nodes, level.leaves)), level.planes, 0, {}};
    const std::span<const ClipNode> clip_nodes = Level_CopyArray(file.clip_nodes);
    for (size_t i = 1; i < level.hulls.size(); ++i) {
        // The other hulls share one node array and differ in where they start. A box that the file
        // lacks stays a default Box until ExchangeHullBox fills it, which happens for hulls 1 and
        // 2 of the main level.
        level.hulls[i] = {clip_nodes, level.planes, file.hulls[i].first_node, file.hulls[i].box.value_or(Box{})};
    }
    if (!build.is_main) return;
    ExchangeHullBox(level.hulls[1], file.hulls[1].box.has_value(), ev::hull_narrowmin, ev::hull_narrowmax);
    ExchangeHullBox(level.hulls[2], file.hulls[2].box.has_value(), ev::hull_fatmin, ev::hull_fatmax);
}

}  // namespace

void Level_BuildGeometry(const LevelBuild& build) {
    build.level.planes = Level_CopyArray(build.file.planes);
    // Meshes take precedence: once a file has one, its faces are not built.
    if (build.file.meshes.empty()) {
        BuildFaces(build);
    } else {
        BuildMeshes(build);
    }
    BuildTree(build);
}

}  // namespace tesmar
