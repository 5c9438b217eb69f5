// The headers of an "MDL7" file, shared by its reader and its writer.
//
//   file header, bones, groups, deformers, detail lump, a second lump that nothing reads
//   group: header, skins, texture coordinates, triangles, vertices, frames
//   frame: header, moved vertices, bone transforms
//
// The file header gives the size of each kind of record, so that a record may lack its last fields or have more.
#pragma once

#include <cstdint>

namespace tesmar {

inline constexpr uint16_t kMdl7None = 0xFFFF;  ///< In a 16-bit index.
inline constexpr uint8_t kMdl7MeshGroup = 1;
inline constexpr uint8_t kMdl7WeightDeformer = 0;
inline constexpr uint32_t kMdl7TriangleChunk = 1;
inline constexpr uint32_t kMdl7BoneNameSize = 20;
inline constexpr uint32_t kMdl7NameSize = 16;

/// The sizes of complete records.
struct Mdl7RecordSizes {
    uint16_t bone = 36;
    uint16_t skin = 28;
    uint16_t color = 16;
    uint16_t material = 68;
    uint16_t tex_coord = 8;
    uint16_t triangle = 26;
    uint16_t vertex = 26;
    uint16_t frame_vertex = 26;
    uint16_t transform = 68;
    uint16_t frame = 24;
};

struct Mdl7Header {
    char magic[4];
    uint32_t version;
    uint32_t bone_count;
    uint32_t group_count;
    uint32_t data_size;  ///< All that precedes the detail lump.
    uint32_t detail_size;
    uint32_t second_lump_size;
    Mdl7RecordSizes sizes;
};

struct Mdl7GroupHeader {
    uint8_t type;
    uint8_t deformer_count;
    uint8_t influence_count;  ///< Bone weights for each vertex.
    uint8_t padding;
    uint32_t size;  ///< With this header.
    char name[kMdl7NameSize];
    uint32_t skin_count;
    uint32_t tex_coord_count;
    uint32_t triangle_count;
    uint32_t vertex_count;
    uint32_t frame_count;
};

struct Mdl7SkinHeader {
    uint8_t type;
    uint8_t padding[3];
    uint32_t width, height;
    char name[kMdl7NameSize];
};

struct Mdl7FrameHeader {
    char name[kMdl7NameSize];
    uint32_t vertex_count;
    uint32_t transform_count;
};

struct Mdl7DeformerHeader {
    uint8_t version;
    uint8_t type;
    uint16_t padding;
    uint32_t group;
    uint32_t entry_count;
    uint32_t size;  ///< With this header.
};

/// Followed by pairs of a vertex index and a weight.
struct Mdl7DeformerEntry {
    uint32_t bone;
    char name[kMdl7BoneNameSize];
    uint32_t weight_count;
};

struct Mdl7DetailChunk {
    uint32_t type;
    uint32_t size;  ///< With this header.
    uint32_t group_count;
};

struct Mdl7DetailGroup {
    uint32_t group;
    uint32_t list_count;
};

/// Followed by triangles.
struct Mdl7DetailList {
    uint32_t tag;  ///< The writer's own.
    uint32_t triangle_count;
};

static_assert(sizeof(Mdl7Header) == 48 && sizeof(Mdl7GroupHeader) == 44 && sizeof(Mdl7SkinHeader) == 28 &&
              sizeof(Mdl7FrameHeader) == 24 && sizeof(Mdl7DeformerHeader) == 16 && sizeof(Mdl7DeformerEntry) == 28);

}  // namespace tesmar
