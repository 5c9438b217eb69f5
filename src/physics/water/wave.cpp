/*
 * Moves a water surface by rewriting the heights of a terrain. Init sizes the grid to the terrain.
 * Forces do not touch the grid directly: they queue disturbances for single cells, which the next
 * Update hands over with the obstructions before it copies the heights to the terrain. A surface
 * that stays still is flattened and switched off; a force or new damping switches it on again.
 */
#include "physics/water/wave.h"

#include <algorithm>
#include <cmath>

#include "collision/shapes/container.h"
#include "collision/shapes/terrain_shape.h"
#include "core/diag/errors.h"
#include "generated/errors.h"

namespace tesmar {
namespace {

constexpr float kNeighbourShare = 0.75f;
constexpr int kRestingUpdates = 2;

}  // namespace

ModelTerrain* Wave::Terrain() const {
    return GetContainer() ? Shape_AsTerrain(GetContainer()->GetPolygonShape()) : nullptr;
}

bool Wave::Init() {
    ModelTerrain* terrain = Terrain();
    if (!terrain) return false;
    if (dynamic_cast<ModelTerrainChunked*>(terrain)) {
        Err_Raise(kErrTerrainNotChunked);
        return false;
    }
    const GridSize size = terrain->GetGridSize();
    if (size.columns <= 0 || size.rows <= 0) return false;
    grid_ = WaveGrid(size.columns, size.rows);
    Enable(true);
    // The entity is claimed only after every check, so a failed Init leaves it alone.
    GetContainer()->GetEntity().body = this;
    grid_.Clear();
    return true;
}

void Wave::Enable(bool on) {
    enabled_ = on;
    if (on) rest_count_ = 0;
}

void Wave::SetDamping(float damping, float speed) {
    // A damping of 0 to 1 becomes 0.5 to 5. Load restores these scaled values directly and must
    // not scale them again.
    damping_ = damping * 4.5f + 0.5f;
    speed_ = 500 * speed;
    Enable(true);
}

std::optional<GridPoint> Wave::CellAt(Vec3 point) const {
    const ModelTerrain* terrain = Terrain();
    if (!terrain) return std::nullopt;
    const std::optional<GridPoint> cell = terrain->GetCellAt(point - terrain->GetOffset());
    if (!cell || !grid_.Contains(cell->column, cell->row)) return std::nullopt;
    return cell;
}

void Wave::AddForceAtPos(Vec3 force, Vec3 point) { AddRelForceAtRelPos(force, WorldToLocal(point)); }

void Wave::AddRelForceAtRelPos(Vec3 force, Vec3 point) {
    Enable(true);
    const float amount = std::clamp(force.z, -1.0f, 1.0f);
    const std::optional<GridPoint> cell = CellAt(point);
    if (!cell) return;
    const int c = cell->column, r = cell->row;
    const int last_column = grid_.Width() - 1, last_row = grid_.Height() - 1;
    disturbances_.push_back({c, r, amount});
    // Neighbours beyond the edge fold back onto it. At cell 0, 0 a force with z = 3 queues 1 and
    // twice 0.75 for the corner itself, and 0.75 for each of the two cells beside it.
    const float near = kNeighbourShare * amount;
    disturbances_.push_back({c, std::clamp(r - 1, 0, last_row), near});
    disturbances_.push_back({std::clamp(c - 1, 0, last_column), r, near});
    disturbances_.push_back({std::clamp(c + 1, 0, last_column), r, near});
    disturbances_.push_back({c, std::clamp(r + 1, 0, last_row), near});
}

void Wave::AddObstruction(float strength, Vec3 point) {
    // A negative strength removes all obstructions, while 0 still adds one.
    if (strength < 0) return obstructions_.clear();
    if (const std::optional<GridPoint> cell = CellAt(WorldToLocal(point))) {
        obstructions_.push_back({cell->column, cell->row, std::min(strength, 1.0f)});
    }
}

void Wave::Update(float h) {
    ModelTerrain* terrain = Terrain();
    if (!terrain) return;
    const float t = h * 0.5f;
    const bool convolved_changed = grid_.Convolve();
    if (!convolved_changed && disturbances_.empty()) {
        rest_count_ = std::min(rest_count_ + 1, kRestingUpdates);
        // The first still update only counts and goes on to Advance; the second flattens the
        // surface and stops. Enable(true) starts the count at 0 again.
        if (rest_count_ == kRestingUpdates) {
            Enable(false);
            grid_.Clear();
            terrain->SetHeights(grid_.Heights());
            return;
        }
    } else {
        rest_count_ = 0;
    }
    grid_.Advance(t, damping_, speed_, disturbances_, obstructions_);
    disturbances_.clear();
    terrain->SetHeights(grid_.Heights());
}

void Wave::Save(ByteWriter& out) const {
    static_assert(sizeof(WaveCell) == 12);
    PhysicsBody::Save(out);
    out.I32(grid_.Width());
    out.I32(grid_.Height());
    out.Write(damping_);
    out.Write(speed_);
    out.U32(GetContainer() ? GetContainer()->GetIdentity() : 0);
    out.U8(enabled_);
    out.I32(static_cast<int32_t>(disturbances_.size()));
    out.Array(disturbances_);
    out.I32(static_cast<int32_t>(obstructions_.size()));
    out.Array(obstructions_);
}

// The grids are not saved: a loaded surface starts flat and awake, with what was still to come.
bool Wave::Load(ByteReader& in) {
    const bool placed = PhysicsBody::Load(in);
    // Skips the width and height, since Init takes them from the terrain.
    in.Skip(8);
    damping_ = in.F32();
    speed_ = in.F32();
    // Skips the container's identity, 4 bytes, and the enabled byte.
    in.Skip(5);
    const int32_t disturbances = in.I32();
    disturbances_ = disturbances < 0 ? (in.Fail(), std::vector<WaveCell>{}) : in.Array<WaveCell>(disturbances);
    const int32_t obstructions = in.I32();
    obstructions_ = obstructions < 0 ? (in.Fail(), std::vector<WaveCell>{}) : in.Array<WaveCell>(obstructions);
    if (!std::isfinite(damping_) || !std::isfinite(speed_)) in.Fail();
    // `placed` is tested only here, so that the lists have been read as well and the caller can go
    // on to the body's number.
    if (!in.Ok() || !placed) return false;
    for (const std::vector<WaveCell>* list : {&disturbances_, &obstructions_}) {
        for (const WaveCell& cell : *list) {
            // This drops the wave alone, as the reader has not failed.
            if (!std::isfinite(cell.amount)) return false;
        }
    }
    return Init();
}

}  // namespace tesmar
