// Builds a mesh for a window of a heightmap: the whole of it, or one chunk. The first record holds the skins for all.
#include "world/terrain/terrain_mesh.h"

#include <vector>

#include "base/path.h"
#include "base/text.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "formats/model/hmp.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "world/model/mesh_assembly.h"
#include "world/model/model_memory.h"
#include "world/model/model_table.h"
#include "world/terrain/terrain_chunks.h"
#include "world/terrain/terrain_grid.h"

namespace tesmar {
namespace {

// Heightmap entries become mesh vertices through TerrainMesher, which fills one model record for
// each window it is given. Terrain_LoadChunked reads the heightmap and its skins, then builds
// either a single window or a chain of windows that overlap by one row or column.
// Terrain_BuildFlat makes up a heightmap without heights and uses the same mesher. Skins come
// first on both paths, because the texture coordinates are derived from their sizes.
constexpr int kDefaultSkinSize = 256;
constexpr float kGridSpan = 65535;
/// The cells along a chunk's side are a multiple of this when it has to be halved three times.
constexpr int kDetailCells = 8;

// The first vertex, counted over the whole grid, and the number of vertices each way.
struct Window {
    int column, row;
    GridSize size;
};

/// The texture coordinate along one side of the whole grid.
struct TextureAxis {
    float start, step;

    /// From the centre of the skin's first texel to that of its last, within a texture that may be larger.
    static TextureAxis ForSkin(int texels, int vertices) {
        const float texture = NextPow2(texels);
        // With 200 texels in a texture of 256 and 101 vertices, the step is 199 / 25600, so the
        // last vertex gets 199.5 / 256. A side needs at least two vertices, or this divides by
        // zero.
        return {0.5f / texture, (texels - 1) / (texture * (vertices - 1))};
    }
};

/// How often the detail map repeats for one of the skin.
float DetailFactor(std::span<BMAP* const> skins) {
    const float size = Var_ToFloat(ev::detail_size);
    // A negative setting is the factor itself with its sign removed, and 0 means no repetition.
    if (size <= 0) return size == 0 ? 1 : -size;
    if (skins.empty() || !skins[0]) return size;
    const BMAP* const detail = skins.size() > 1 ? skins[1] : nullptr;
    // A setting of 2 with a skin 512 wide and a detail map 128 wide gives 8; without a detail map,
    // its width counts as 256 and the result is 4.
    return size * skins[0]->width / (detail && detail->width > 0 ? detail->width : kDefaultSkinSize);
}

// Holds references, so the heightmap and the skins must outlive it. One mesher serves all chunks
// of a terrain: texture coordinates are measured over the whole grid and therefore agree at the
// borders.
class TerrainMesher {
public:
    /// `skins` has the skins and their materials, and nothing else.
    TerrainMesher(const HmpTerrain& terrain, const MeshData& skins, bool mapped_without_skin)
        : terrain_(terrain), skins_(skins), detail_(DetailFactor(skins.skins)) {
        if (const BMAP* skin = Mesh_ReferenceSkin(skins); skin || mapped_without_skin) {
            u_ = TextureAxis::ForSkin(skin ? skin->width : kDefaultSkinSize, terrain.columns);
            v_ = TextureAxis::ForSkin(skin ? skin->height : kDefaultSkinSize, terrain.rows);
        }
    }

    GridSize WholeGrid() const { return {static_cast<int>(terrain_.columns), static_cast<int>(terrain_.rows)}; }

    bool Terrain_Build(ModelRecord& model, const Window& window, int level_count) const {
        std::vector<std::vector<MeshTriangle>> levels;
        std::vector<size_t> triangle_counts;
        for (int lod = 0; lod < level_count; ++lod) {
            // The triangles are made before the mesh because Mesh_Create needs their numbers.
            // Levels above 0 get a skirt.
            levels.push_back(Terrain_Triangles(Terrain_LevelGrid(window.size, lod), lod > 0));
            triangle_counts.push_back(levels.back().size());
        }
        // Counts the full grid only. Triangles of lower levels index the shorter vertex lists that
        // Terrain_LevelVertices makes.
        const size_t vertex_count = window.size.columns * window.size.rows;
        MeshData* const mesh = Mesh_Create(model, vertex_count, terrain_.frames.size(), triangle_counts);
        if (!mesh) return false;

        mesh->grid = window.size;
        mesh->whole_grid = WholeGrid();
        mesh->skins = skins_.skins;
        mesh->skin_materials = skins_.skin_materials;
        for (int lod = 0; lod < level_count; ++lod) std::ranges::copy(levels[lod], Mesh_Triangles(*mesh, lod).begin());
        for (size_t i = 0; i < mesh->frames.size(); ++i) {
            // The first frame already has its vertices from Mesh_Create; the others get theirs
            // here, and the abort test comes before they are filled.
            if (i > 0) mesh->frames[i].vertices = Model_AllocArray<FrameVertex>(model, vertex_count);
            if (Engine_Aborting()) return false;
            Terrain_BuildFrame(mesh->frames[i].vertices, terrain_.frames[i], window);
            Mesh_SetFrameName(*mesh, i, terrain_.frames[i].name);
        }
        Mesh_Finish(model, *mesh, kModelTerrain, false);
        return true;
    }

private:
    void Terrain_BuildFrame(std::span<FrameVertex> vertices, const HmpFrame& frame, const Window& window) const {
        for (int i = 0; i < std::ssize(vertices); ++i) {
            const int column = window.column + i % window.size.columns;
            const int row = window.row + i / window.size.columns;
            const HmpEntry entry = frame.entries[row * terrain_.columns + column];
            // Row 0 gets the highest y: of 5 rows, row 0 is 4 steps from the origin and row 4 is
            // at it.
            const Vec3 steps = {float(column), float(terrain_.rows - 1 - row), float(entry.height)};
            const Vec3 stored_normal = Hmp_EntryNormal(terrain_, entry);
            const float u = u_.start + column * u_.step;
            const float v = v_.start + row * v_.step;
            vertices[i] = {.position = terrain_.origin + Vec_MulComponents(steps, terrain_.cell),
                           .normal = {-stored_normal.x, -stored_normal.y, stored_normal.z},
                           .u = u,
                           .v = v,
                           .u2 = u * detail_,
                           .v2 = v * detail_,
                           .bone = -1,
                           .source = -1,
                           .next_copy = -1};
        }
    }

    const HmpTerrain& terrain_;
    const MeshData& skins_;
    const float detail_;
    // These values stay if there is no skin and mapping without one was not asked for. They read
    // terrain_, which therefore has to be declared before them.
    TextureAxis u_ = {0, 1.0f / terrain_.columns};
    TextureAxis v_ = {0, 1.0f / terrain_.rows};
};

bool CheckGridSize(const ModelRecord& model, GridSize grid) {
    // Widening before the multiplication keeps a large grid from overflowing int. Each cell counts
    // as two triangles.
    return Mesh_CheckSize(model, uint64_t(grid.columns) * grid.rows, uint64_t(grid.columns - 1) * (grid.rows - 1) * 2);
}

/// The vertices along the side of a chunk; 0 for a terrain of one piece.
int ChunkSize(const ModelRecord& model) {
    const std::string_view stem = Path_CutExt(model.file_name);
    // A name such as "hills_1", with an underscore before its last character, also keeps the
    // terrain in one piece.
    if (ev::terrain_chunk < kVarOne || Str_Tail(stem, 2).starts_with('_')) return 0;
    const int cells = Var_ToInt(ev::terrain_chunk);
    // The setting counts cells, and a side has one vertex more. With levels of detail, 60 cells
    // are rounded up to 64, so the 65 vertices can be halved to 33, 17 and 9; otherwise the side
    // has 61.
    return 1 + (ev::terrain_lod > kVarOne ? (cells + kDetailCells - 1) / kDetailCells * kDetailCells : cells);
}

bool BuildChunks(ModelRecord& first, const TerrainMesher& mesher, int side) {
    const GridSize whole = mesher.WholeGrid();
    // No later chunk is larger than the first, so one check covers them all before anything is
    // built.
    if (!CheckGridSize(first, {std::min(side, whole.columns), std::min(side, whole.rows)})) return false;
    const int level_count = std::clamp(Var_ToInt(ev::terrain_lod), 1, kMeshLevels);

    std::vector<ModelRecord*> chunks;
    // Steps of side - 1 make neighbours share a border: with a side of 65, 100 rows are split into
    // 0 to 64 and 64 to 99. ChunkSize gives at least 2 here, so the step is never 0.
    for (int row = 0; row < whole.rows - 1; row += side - 1) {
        for (int column = 0; column < whole.columns - 1; column += side - 1) {
            // The first chunk uses the existing record and not this name, so its wrapped number
            // has no effect. Added chunks are numbered from 0.
            const std::string name = std::string(Path_CutExt(first.file_name)) + std::to_string(chunks.size() - 1);
            ModelRecord* const chunk = chunks.empty() ? &first : Model_Add(name);
            const GridSize size = {std::min(side, whole.columns - column), std::min(side, whole.rows - row)};
            if (!chunk || !mesher.Terrain_Build(*chunk, {column, row, size}, level_count)) return false;
            chunks.push_back(chunk);
        }
    }
    // The chain is made only once all chunks have been built. Terrain_LinkChunks follows
    // next_chunk, so it has to come after this loop.
    for (size_t i = 0; i < chunks.size(); ++i) {
        chunks[i]->flags = (chunks[i]->flags | kModelChunk) & ~kModelNotLoaded;
        if (i > 0) chunks[i - 1]->next_chunk = chunks[i];
    }
    Terrain_LinkChunks(first);
    return true;
}

}  // namespace

bool Terrain_BuildFlat(ModelRecord& model, const FlatTerrain& source) {
    const GridSize grid = source.grid;
    // A side with a single vertex has no cells, and the texture step would divide by zero.
    if (grid.columns < 2 || grid.rows < 2) {
        Err_Raise(kErrBadTerrain, model.file_name);
        return false;
    }
    if (!CheckGridSize(model, grid)) return false;

    HmpTerrain terrain = {.columns = static_cast<uint32_t>(grid.columns), .rows = static_cast<uint32_t>(grid.rows)};
    terrain.cell = {source.cell_size, source.cell_size, 1};
    // Half of one 65535th of each side: as good as the origin, and not the centre.
    terrain.origin = Vec3{1.0f - grid.columns, 1.0f - grid.rows, 0} * (source.cell_size / kGridSpan / 2);
    terrain.frames.push_back({"", std::vector<HmpEntry>(grid.columns * grid.rows)});

    MeshData skins = {};
    skins.skins = Model_CopyArray(model, std::span(&source.skin, 1));
    skins.skin_materials = Model_AllocArray<MATERIAL*>(model, 1);
    // Passing true gives a flat terrain without a skin the coordinates of one 256 texels wide and
    // high.
    return !Engine_Aborting() && TerrainMesher(terrain, skins, true).Terrain_Build(model, {0, 0, grid}, 1);
}

bool Terrain_LoadChunked(ModelRecord& model, ByteSpan file) {
    const std::optional<HmpTerrain> terrain = ReadHmp(file);
    if (!terrain) {
        Err_Raise(kErrBadTerrain, model.file_name);
        return false;
    }
    MeshData skins = {};
    if (!Mesh_LoadSkins(model, skins, terrain->skins)) return false;
    for (BMAP* skin : skins.skins) {
        if (skin) skin->flags |= kBmapSubsetSkin;
    }
    Mesh_PrepareSkins(model, skins);

    const TerrainMesher mesher(*terrain, skins, false);
    if (const int side = ChunkSize(model)) return BuildChunks(model, mesher, side);
    // A terrain of one piece gets a single level, whatever the detail setting is.
    return CheckGridSize(model, mesher.WholeGrid()) && mesher.Terrain_Build(model, {0, 0, mesher.WholeGrid()}, 1);
}

}  // namespace tesmar
