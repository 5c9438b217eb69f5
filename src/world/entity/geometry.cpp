// Derives an entity's bounds, collision box and radius from its model and its scale.
#include "world/entity/geometry.h"

#include <algorithm>

#include "core/objects/engine_vars.h"
#include "world/model/frames.h"
#include "world/terrain/terrain_chunks.h"

namespace tesmar {
namespace {

/// A level cannot be scaled.
Box ScaledBox(const ENTITY& entity) {
    if (entity.model->flags & kModelLevel) return entity.model->box;
    const Box box = Model_GetFrameBox(*entity.model);
    const Vec3 scale = Vec_VarToFloat(entity.scale);
    return {Vec_MulComponents(box.min, scale), Vec_MulComponents(box.max, scale)};
}

Box CubeAboutOrigin(float reach) { return {{-reach, -reach, -reach}, {reach, reach, reach}}; }

uint32_t ChooseHullClass(const Box& box) {
    // From 2 upwards, the setting gives every entity without a class its own box.
    if (ev::enable_polycollision >= Var_FromInt(2)) return EntState::kOwnHull;
    const float girth = (box.max.x - box.min.x) + (box.max.y - box.min.y);
    const float narrow = Var_ToFloat(ev::hull_narrowmax.y);
    // Girth is width plus depth; height does not count. If hull_narrowmax.y is 16, a 50 by 50 box
    // has girth 100, above 96, and is FAT; 40 by 40 gives 80 and is NARROW; 6 by 6 gives 12 and
    // gets neither bit.
    return girth > 6 * narrow ? EntState::FAT : girth >= narrow ? EntState::NARROW : 0;
}

/// A map entity's box only has to find it: it must hold the map at any angle, with the largest standard hull beside it.
Box MapHull(const Box& box) {
    constexpr Vec3 kMargin = {32, 32, 16};
    return CubeAboutOrigin(Box_Reach({box.min - kMargin, box.max + kMargin}));
}

/// A figure's box is square, since it does not turn with the figure, and leaves out half of what sticks far out.
Box FigureHull(const Box& box) {
    constexpr float kCore = 16;
    float high = (box.max.x + box.max.y) / 2, low = (box.min.x + box.min.y) / 2;
    // Half of what exceeds 16 is kept. A centred box of 80 by 40 averages to 30 on either side,
    // which becomes 16 + 7 = 23.
    if (high > kCore) high = kCore + (high - kCore) / 2;
    if (low < -kCore) low = -kCore + (low + kCore) / 2;
    const Vec3 centre = (box.min + box.max) / 2;
    return {{centre.x + low, centre.y + low, box.min.z}, {centre.x + high, centre.y + high, box.max.z}};
}

}  // namespace

void Ent_UpdateBounds(ENTITY& entity) {
    // True for a chunked model that is not marked as placed; the loop then follows the chain of
    // its chunks.
    if ((entity.model->flags & (kModelChunk | kModelPlaced)) == kModelChunk) {
        for (ModelRecord* chunk = entity.model; chunk; chunk = chunk->next_chunk) Terrain_PlaceChunk(entity, *chunk);
    }
    const Box box = ScaledBox(entity);
    // Terrain keeps its plain box. Others get a cube about the origin, which does not depend on
    // the angle, so turning needs no new bounds.
    entity.bounds = entity.model->flags & kModelTerrain ? box : CubeAboutOrigin(Box_Reach(box));
    entity.eflags |= EntState::kBoundsChanged;
}

void Ent_ComputeHull(ENTITY& entity) {
    Box hull = ScaledBox(entity);
    // Chooses only while neither bit is set, so a class set by a script or by an earlier call
    // stays, even if the scale has changed since.
    if (!(entity.eflags & EntState::kOwnHull)) entity.eflags |= ChooseHullClass(hull);
    // With both bits set, the scaled box itself becomes the hull, without margin or squaring.
    if ((entity.eflags & EntState::kOwnHull) != EntState::kOwnHull) {
        if (entity.model->flags & (kModelLevel | kModelLevelMesh)) {
            hull = MapHull(hull);
        } else if (entity.model->flags & (kModelMesh | kModelSprite)) {
            hull = FigureHull(hull);
        }
    }
    entity.hull_min = Vec_FloatToVar(hull.min);
    entity.hull_max = Vec_FloatToVar(hull.max);
    entity.eflags |= EntState::kBoundsChanged;
}

float Ent_ComputeRadius(ENTITY& entity) {
    constexpr float kDiagonal = 1.414f;
    float reach = Box_Reach({Vec_VarToFloat(entity.hull_min), Vec_VarToFloat(entity.hull_max)});
    if (entity.eflags & EntState::kBoundsChanged) reach = std::max(reach, Box_Reach(entity.bounds));
    entity.eflags &= ~EntState::kBoundsChanged;
    // A reach of 100 gives a radius of 142.4, while the caller gets the bare 100 back.
    entity.radius = reach * kDiagonal + 1;
    return reach;
}

// The standard hulls are read from the engine variables at each call, so changing those takes
// effect without a new Ent_ComputeHull. No bit and both bits alike mean the entity's own box.
HullCorners Ent_GetHullCorners(const ENTITY& entity) {
    switch (entity.eflags & EntState::kOwnHull) {
        case EntState::NARROW: return {ev::hull_narrowmin, ev::hull_narrowmax};
        case EntState::FAT: return {ev::hull_fatmin, ev::hull_fatmax};
        default: return {entity.hull_min, entity.hull_max};
    }
}

Box Ent_GetHullBox(const ENTITY& entity) {
    const HullCorners hull = Ent_GetHullCorners(entity);
    return {Vec_VarToFloat(hull.min), Vec_VarToFloat(hull.max)};
}

Box Ent_GetWorldBox(const ENTITY& entity) {
    constexpr Vec3 kMargin = {1, 1, 1};
    const Vec3 position = Vec_VarToFloat(entity.pos);
    const Box own = {Vec_VarToFloat(entity.hull_min), Vec_VarToFloat(entity.hull_max)};
    const Box hull = Ent_GetHullBox(entity);
    // An entity that is not turned gets the union of its own box and its hull: 10 and 16 to one
    // side make 17 with the margin. Any other angle gets a cube, which relies on `radius`, so
    // Ent_ComputeRadius must have run since the hull last changed.
    const Box box = entity.angle == ANGLE{}
                        ? Box{Vec_Min(own.min, hull.min) - kMargin, Vec_Max(own.max, hull.max) + kMargin}
                        : CubeAboutOrigin(std::max(entity.radius, Box_ReachAtAnyAngle(hull) + 1));
    return {position + box.min, position + box.max};
}

}  // namespace tesmar
