// The geometry of a model, a terrain or a level mesh, in system memory and in engine axes.
//
// Every mesh has at least one vertex frame, and every index in it has been checked, so collision, picking and servers
// can read it without a device. Vertices that differ only in their texture coordinates are kept as copies: the source
// vertices come first, then the copies. Triangles run clockwise seen from the front. The device meshes are a cache of
// all this (mesh_buffers.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/matrix.h"
#include "world/model/model_record.h"

namespace tesmar {

struct MeshBuffers;
struct ParticleRecord;

inline constexpr int kMeshLevels = 4;           ///< Levels of detail, the full mesh included.
inline constexpr int kMaxMeshElements = 65535;  ///< The most vertices, and the most triangles, of one mesh.
inline constexpr int kMaxBoneWeights = 4;

/// The box that model boxes are grown from.
inline constexpr Box kEmptyModelBox = {{3e30f, 3e30f, 3e30f}, {-3e30f, -3e30f, -3e30f}};

/// A vertex of a frame. The first 40 bytes are laid out like a device vertex, but in engine axes.
struct FrameVertex {
    Vec3 position;
    Vec3 normal;
    float u, v;
    float u2, v2;       ///< Lightmap or detail coordinates.
    int32_t bone;       ///< -1 for none.
    int32_t source;     ///< The vertex that this one is a copy of, or -1.
    int32_t next_copy;  ///< The next copy of the same source vertex, or -1.
    int32_t padding;
};
static_assert(sizeof(FrameVertex) == 56);

/// Three vertex numbers.
using MeshTriangle = std::array<uint16_t, 3>;

/// What a bone frame does to one bone.
struct BoneTransform {
    int32_t bone;
    Mat4 matrix;
};

/// One frame of an animation: either all the vertices of the mesh, or the transforms of some bones.
struct MeshFrame {
    char name[16];
    int32_t animation_start;  ///< The same number in all the frames of one run of like names.
    Box box;                  ///< Of a bone frame: the bind pose's.
    std::span<FrameVertex> vertices;
    std::span<BoneTransform> transforms;
};

/// A bone of the skeleton at rest. Parents form no cycle.
struct MeshBone {
    Vec3 offset;     ///< From the parent's joint.
    int32_t parent;  ///< -1 for a root.
    char name[20];
};

/// The bones that pull at a vertex, heaviest first.
struct VertexWeights {
    float weights[kMaxBoneWeights];
    int32_t bones[kMaxBoneWeights];
};

enum LevelSubsetFlag : uint32_t {
    kSubsetFlat = 0x2,  ///< No lightmap. With kSubsetTurbulent as well, the subset is not drawn.
    kSubsetSky = 0x4,
    kSubsetTurbulent = 0x8,  ///< No lightmap.
    kSubsetSmooth = 0x4000,  ///< Normals are shared between vertices at one place.
    kSubsetFlag1 = 0x10000,  ///< The first of the eight texture flags.
};

/// The surface of one subset of a level mesh. The level owns the bitmaps.
struct LevelSubset {
    uint32_t flags;
    int16_t ambient;
    uint8_t fog;
    BMAP* texture;
    BMAP* lightmap;
    BMAP* normal_map;
    MATERIAL* material;
};

/// The size of a terrain grid in vertices. Vertex (row, column) is number row * columns + column.
struct GridSize {
    int32_t columns, rows;
    bool operator==(const GridSize&) const = default;
};

struct MeshData {
    std::span<MeshFrame> frames;  ///< In file order. The first is a vertex frame: with bones, the bind pose.
    std::span<MeshBone> bones;
    std::span<VertexWeights> weights;  ///< One for each source vertex, or none if a vertex follows one bone.

    std::span<BMAP*> skins;               ///< Null for a skin without an image.
    std::span<MATERIAL*> skin_materials;  ///< As many as skins; null for a skin without a material.
    int16_t highest_skin;                 ///< The highest subset number.
    int16_t layer_skin_count;             ///< 2 to 4 if the skins after the first are texture layers, else 0.
    std::span<LevelSubset> subsets;       ///< What a level mesh has in place of skins.

    int32_t source_vertex_count;  ///< The vertices before the first copy.
    int32_t vertex_count;

    int32_t highest_lod;                         ///< 0 to 3.
    int32_t triangle_counts[kMeshLevels];        ///< By level of detail; a terrain's include the skirt.
    std::span<MeshTriangle> triangles;           ///< Those of all levels, one level after the other.
    std::span<uint32_t> triangle_skins;          ///< The subset of each of them.
    std::span<MeshTriangle> position_triangles;  ///< Level 0 with source vertices in place of copies.

    GridSize grid;        ///< Of this terrain or chunk; 0 by 0 for other meshes.
    GridSize whole_grid;  ///< Of the terrain that the chunk belongs to.

    MeshBuffers* buffers;    ///< Never null; shared with the clones that share the frames.
    ParticleRecord* decals;  ///< The decals that lie on this mesh.
    int16_t lights[7];       ///< The device lights that reach a record with kModelOwnLights.
    uint32_t lights_stamp;
};

/// The vertices of the first frame, which also hold the texture coordinates of all frames.
inline std::span<FrameVertex> Mesh_BaseVertices(const MeshData& mesh) { return mesh.frames[0].vertices; }

/// Where the triangles of a level of detail begin in `triangles` and `triangle_skins`.
inline size_t Mesh_FirstTriangle(const MeshData& mesh, int lod) {
    size_t first = 0;
    for (int level = 0; level < lod; ++level) first += mesh.triangle_counts[level];
    return first;
}

/// The triangles of a level of detail, from 0 to `highest_lod`. Above 0, a terrain's refer to Terrain_LevelVertices.
inline std::span<MeshTriangle> Mesh_Triangles(const MeshData& mesh, int lod = 0) {
    return mesh.triangles.subspan(Mesh_FirstTriangle(mesh, lod), mesh.triangle_counts[lod]);
}

}  // namespace tesmar
