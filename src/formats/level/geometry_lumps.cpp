// The lumps that hold what is drawn: triangle meshes, or faces with their vertices and edges.
#include <algorithm>
#include <cmath>

#include "formats/level/level_lumps.h"

namespace tesmar {
namespace {

constexpr int kFirstVersionWithMeshes = 7;
constexpr uint32_t kMaxMeshElements = 65535;
constexpr int32_t kLargestPlainExtent = 100;

// Needs the surfaces and the lightmap page count in `level`, so both must be read before the
// meshes.
bool IsConsistent(const LevelFileMesh& mesh, const LevelFile& level) {
    for (const auto& vertex : mesh.vertices) {
        if (!LevelFile_IsFinite(vertex.position)) return false;
    }
    for (const auto& triangle : mesh.triangles) {
        // If the highest corner is in range, the other two are as well.
        const uint16_t highest = std::max({triangle.corners[0], triangle.corners[1], triangle.corners[2]});
        if (highest >= mesh.vertices.size() || triangle.subset >= mesh.subsets.size()) return false;
    }
    for (const auto& subset : mesh.subsets) {
        const uint32_t unlit = SurfaceFlag::kFlat | SurfaceFlag::kTurbulent | SurfaceFlag::kSky;
        // Subsets drawn without a lightmap may carry any page number, so theirs isn't checked.
        const bool lightmapped = level.lightmap_pages > 0 && !(subset.flags & unlit);
        if (subset.surface >= level.surfaces.size()) return false;
        if (lightmapped && subset.lightmap_page >= level.lightmap_pages) return false;
    }
    return true;
}

/// Resolves the face edges, each of which names an edge and a direction, to the vertices they start at.
bool ReadCorners(const LevelLumps& lumps, LevelFile& level) {
    using Edge = std::array<uint32_t, 2>;
    // The narrow format has 16-bit vertex numbers, the other 32-bit ones. Braces evaluate from
    // left to right, which keeps the two reads of a narrow edge in file order.
    const bool narrow = LevelFile_IsNarrow(level);
    std::vector<Edge> edges;
    const auto read_edge = [&](ByteReader& in) { return narrow ? Edge{in.U16(), in.U16()} : in.Read<Edge>(); };
    const auto read_corner = [&](ByteReader& in) {
        const int64_t edge = in.I32();
        const auto index = static_cast<uint64_t>(std::abs(edge));
        // Edge 7 gives the first vertex of edge 7, and -7 its second. An unknown edge gives
        // UINT32_MAX, which the range check below turns into a failure. The 64-bit `edge` keeps
        // `abs` defined for the lowest 32-bit value.
        const uint32_t vertex = index < edges.size() ? edges[index][edge < 0] : UINT32_MAX;
        if (vertex >= level.vertices.size()) in.Fail();
        return vertex;
    };
    // The edges must come first, as read_corner looks them up.
    return lumps.ReadRecords(LevelLump::kEdges, narrow ? 4 : 8, edges, read_edge) &&
           lumps.ReadRecords(LevelLump::kFaceEdges, sizeof(int32_t), level.corners, read_corner);
}

/// Finds the face's rectangle in texture space, in whole lightmap texels. False if it has none that numbers can hold.
bool MeasureFace(LevelFileFace& face, const LevelFile& level) {
    // With both ends within 2^29 of zero, the extent stays near 2^30 at most and fits an int32_t.
    constexpr float kLargestCoordinate = 1 << 29;
    const auto step = static_cast<float>(1 << face.mapping.lightmap_shift);
    for (int axis = 0; axis < 2; ++axis) {
        float low = kLargestCoordinate, high = -kLargestCoordinate;
        for (uint32_t vertex : std::span(level.corners).subspan(face.first_corner, face.corner_count)) {
            const float coordinate = level.surfaces[face.surface].axes[axis].At(level.vertices[vertex]);
            // Written as a negation so that NaN, which fails every comparison, is refused too.
            if (!(std::abs(coordinate) < kLargestCoordinate)) return false;
            low = std::min(low, coordinate);
            high = std::max(high, coordinate);
        }
        // Holds only for a face without corners, whose bounds were never touched.
        if (low > high) return false;
        // Rounds outwards to whole lightmap texels. At shift 4, coordinates from 5 to 40 give
        // minimum 0 and extent 48.
        face.mapping.minimum[axis] = static_cast<int32_t>(std::floor(low / step) * step);
        face.mapping.extent[axis] = static_cast<int32_t>(std::ceil(high / step) * step) - face.mapping.minimum[axis];
    }
    return true;
}

// The order of the tests matters: sky wins over turbulent, and a turbulent surface that is also
// flat is hidden. The result is 0 only for a face that uses a lightmap.
uint32_t DrawFlags(uint32_t surface_flags, bool has_lightmaps) {
    constexpr uint32_t kPlain = FaceFlag::kUnlit | FaceFlag::kFlat;
    const bool flat = surface_flags & SurfaceFlag::kFlat;
    if (surface_flags & SurfaceFlag::kSky) return kPlain | FaceFlag::kSky;
    if (surface_flags & SurfaceFlag::kTurbulent) return kPlain | (flat ? FaceFlag::kHidden : FaceFlag::kTurbulent);
    return flat || !has_lightmaps ? kPlain : 0;
}

/// The four bytes that say how a face is lit, and the word after them.
struct FaceLight {
    uint8_t shift, page, x, y;
    int32_t offset;  ///< Negative without a lightmap. Holds x and y where they do not fit their bytes.
};

/// False if the face's texels do not all lie on its page.
bool PlaceLightmap(LevelFileFace& face, FaceLight light, const LevelFile& level) {
    constexpr uint8_t kInOffset = 255;
    // Both bytes at 255 mean that the position is in `offset`: 0x00100020 is x 32, y 16. ReadFace
    // has already turned away negative offsets.
    const bool wide = light.x == kInOffset && light.y == kInOffset;
    const int32_t x = wide ? light.offset & 0xFFFF : light.x;
    const int32_t y = wide ? light.offset >> 16 : light.y;
    const size_t size = level.lightmap_size;
    FaceMapping& mapping = face.mapping;
    // Tests the last texel covered, not the one after it. Extent 48 at shift 4 covers four texels,
    // x to x + 3.
    if (light.page >= level.lightmap_pages ||
        static_cast<size_t>(x + (mapping.extent[0] >> mapping.lightmap_shift)) >= size ||
        static_cast<size_t>(y + (mapping.extent[1] >> mapping.lightmap_shift)) >= size) {
        return false;
    }
    // Kept in texture texels, the unit of `minimum` and `extent`.
    mapping.lightmap_position[0] = x << mapping.lightmap_shift;
    mapping.lightmap_position[1] = y << mapping.lightmap_shift;
    face.lightmap_page = light.page;
    // Pages follow one another in the data. With pages of 256, page 1, y 2, x 3 is texel 66051 and
    // byte 198153.
    face.lightmap_offset = ((size * light.page + y) * size + x) * kLightmapTexelSize;
    return true;
}

// Relies on planes, surfaces, vertices, corners and the lightmap page count being in `level`
// already.
LevelFileFace ReadFace(ByteReader& in, const LevelFile& level) {
    constexpr int kFineShift = 3, kCoarseShift = 4;
    LevelFileFace face{};
    face.plane = in.U16();
    face.flags = in.U16() ? FaceFlag::kReversed : 0;
    face.first_corner = in.U32();
    face.corner_count = in.U16();
    face.surface = in.U16();
    const auto light = in.Read<FaceLight>();
    // The wide record ends in a 32-bit plane number that replaces the 16-bit one, hence 24 bytes
    // instead of 20.
    if (!LevelFile_IsNarrow(level)) face.plane = in.U32();
    if (face.plane >= level.planes.size() || face.surface >= level.surfaces.size() ||
        face.corner_count > kMaxFaceVertices ||
        uint64_t{face.first_corner} + face.corner_count > level.corners.size()) {
        in.Fail();
    }
    // Everything below indexes surfaces and corners by the numbers just checked.
    if (!in.Ok()) return face;

    face.mapping.lightmap_shift = light.shift == kFineShift ? kFineShift : kCoarseShift;
    face.flags |= DrawFlags(level.surfaces[face.surface].flags, level.lightmap_pages > 0);
    // A face that can't be measured is hidden instead of failing the level. kFlat also makes the
    // next line return before a lightmap is placed.
    if (!MeasureFace(face, level)) face.flags |= FaceFlag::kUnlit | FaceFlag::kFlat | FaceFlag::kHidden;
    // Faces that leave here keep kNoIndex as their page.
    if ((face.flags & FaceFlag::kFlat) || light.offset < 0) return face;

    if (std::max(face.mapping.extent[0], face.mapping.extent[1]) > kLargestPlainExtent) face.flags |= FaceFlag::kFan;
    if (!PlaceLightmap(face, light, level)) in.Fail();
    return face;
}

}  // namespace

// A lump that is empty, or a version before 7, leaves `meshes` empty, and LevelFile_Read then
// turns to the faces.
std::optional<LevelFileError> LevelFile_ReadMeshes(const LevelLumps& lumps, LevelFile& level) {
    constexpr size_t kUnusedHeaderWords = 7;
    if (level.version < kFirstVersionWithMeshes) return std::nullopt;
    ByteReader lump = lumps[LevelLump::kMeshes];
    for (uint32_t left = lump.AtEnd() ? 0 : lump.U32(); left > 0 && lump.Ok(); --left) {
        lump.Skip(kUnusedHeaderWords * sizeof(uint32_t));
        const uint32_t vertices = lump.U32(), triangles = lump.U32(), subsets = lump.U32();
        // Checked before the arrays are read, and reported as an error of its own.
        if (vertices > kMaxMeshElements || triangles > kMaxMeshElements) return LevelFileError::kMeshSize;
        LevelFileMesh& mesh = level.meshes.emplace_back();
        mesh.vertices = lump.Array<LevelFileMesh::Vertex>(vertices);
        mesh.triangles = lump.Array<LevelFileMesh::Triangle>(triangles);
        mesh.subsets = lump.Array<LevelFileMesh::Subset>(subsets);
        // Failing the reader ends the loop, and the check after it reports kFormat.
        if (subsets > INT16_MAX || !IsConsistent(mesh, level)) lump.Fail();
    }
    if (!lump.Ok()) return LevelFileError::kFormat;
    return std::nullopt;
}

bool LevelFile_ReadPlanes(const LevelLumps& lumps, LevelFile& level) {
    constexpr size_t kRecordSize = 20;
    return lumps.ReadRecords(LevelLump::kPlanes, kRecordSize, level.planes, [](ByteReader& in) {
        // Braces fix the order: the plane is read before the byte that follows it.
        const BspPlane plane{in.Read<Plane>(), in.U8()};
        if (!LevelFile_IsFinite(plane.normal) || !std::isfinite(plane.distance)) in.Fail();
        return plane;
    });
}

// Each step checks its numbers against the one before: corners against vertices, faces against
// corners. `&&` stops at the first failure.
bool LevelFile_ReadFaces(const LevelLumps& lumps, LevelFile& level) {
    const auto read_vertex = [](ByteReader& in) {
        const auto vertex = in.Read<Vec3>();
        if (!LevelFile_IsFinite(vertex)) in.Fail();
        return vertex;
    };
    const auto read_face = [&](ByteReader& in) { return ReadFace(in, level); };
    return lumps.ReadRecords(LevelLump::kVertices, sizeof(Vec3), level.vertices, read_vertex) &&
           ReadCorners(lumps, level) &&
           lumps.ReadRecords(LevelLump::kFaces, LevelFile_IsNarrow(level) ? 20 : 24, level.faces, read_face);
}

}  // namespace tesmar
