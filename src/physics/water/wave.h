// A water surface: a terrain whose heights follow a wave equation, stirred by the forces that scripts apply to it.
//
// It is a body of the physics world without an ODE body. The world advances it every other step, and it writes its
// heights into the terrain's vertices. A surface that has stopped moving goes to sleep and leaves the terrain flat.
#pragma once

#include <vector>

#include "collision/shapes/terrain_shape.h"
#include "physics/bodies/physics_body.h"
#include "physics/geometry/wave_grid.h"

namespace tesmar {

class Wave final : public PhysicsBody {
public:
    explicit Wave(ModelContainer& container) : PhysicsBody(&container) {}
    /// For a saved game.
    Wave() : PhysicsBody(nullptr) {}

    /// Sizes the grids for the entity's terrain, wakes the surface and makes it the entity's body. False for an entity
    /// that is no unchunked terrain; a chunked one is error 1604.
    bool Init();
    /// One update for a physics step of h seconds.
    void Update(float h);

    BodyKind GetKind() const override { return BodyKind::kWave; }

    /// The point in the world.
    void AddForceAtPos(Vec3 force, Vec3 point) override;
    /// The point from the terrain's origin. Only the force's z counts, as a height from -1 to 1 cell.
    void AddRelForceAtRelPos(Vec3 force, Vec3 point) override;
    /// Damping 0 to 1 becomes 0.5 to 5; speed 0 to 1 becomes 0 to 500.
    void SetDamping(float damping, float speed) override;
    float GetLinearDamping() const override { return damping_; }
    float GetAngularDamping() const override { return speed_; }

    bool IsEnabled() const override { return enabled_; }
    void Enable(bool on) override;
    void AddObstruction(float strength, Vec3 point) override;

    void Save(ByteWriter& out) const override;
    bool Load(ByteReader& in) override;

    const WaveGrid& Grid() const { return grid_; }

private:
    ModelTerrain* Terrain() const;
    std::optional<GridPoint> CellAt(Vec3 point_from_origin) const;

    float damping_ = 2.8f, speed_ = 0.02f;
    bool enabled_ = false;
    int rest_count_ = 0;
    std::vector<WaveCell> disturbances_, obstructions_;
    WaveGrid grid_;
};

}  // namespace tesmar
