// A turned entity may keep its new angles if its hull cuts nothing. With GLIDE it may first be pushed out of what it
// cuts: the hull is moved, at its old angles, along the normal of the contact, turned again and tested; then it slides
// back towards where it stood, as far as it can.
#include <cmath>

#include "collision/movement/movement.h"
#include "collision/movement/trace.h"
#include "collision/query/probe.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "world/entity/entity.h"

namespace tesmar {
namespace {

constexpr float kNoTurn = 0.0001f;
constexpr var kNoZGlide = 0x400;

/// Whether two orientations differ: the axis part of the turn between them is not zero.
bool Turns(const Mat3& from, const Mat3& to) {
    const Mat3 turn = Mat_Multiply(to, Mat_Transpose(from));
    const Vec3 axis = {turn[1].z - turn[2].y, turn[2].x - turn[0].z, turn[0].y - turn[1].x};
    const float trace = turn[0].x + turn[1].y + turn[2].z;
    // The quaternion's vector part is the axis over 4w; its scalar part w is half the root of 1 + trace.
    const float w = std::sqrt(std::max(1 + trace, 0.0f)) / 2;
    if (w < kNoTurn) return true;
    const Vec3 part = axis / (4 * w);
    return std::abs(part.x) >= kNoTurn || std::abs(part.y) >= kNoTurn || std::abs(part.z) >= kNoTurn;
}

class Rotation {
public:
    Rotation(ENTITY& entity, const Euler& old_angles, CollisionMode mode)
        : entity_(entity), old_(Ang_FloatToVar(old_angles)), new_(entity.angle), start_(Vec_VarToFloat(entity.pos)) {
        query_.mode = mode;
        query_.entity = EntityRef(&entity);
        query_.ignore = EntityRef(engine.you);
    }

    bool Run();

private:
    /// Whether an event of the last query has removed the entity, or ended its level. Nothing may touch it then.
    bool Gone() const { return !query_.entity; }
    std::optional<CollContact> TestNew(Vec3 position) {
        entity_.angle = new_;
        return Collide_TestAt(query_, position);
    }
    void StandOld(Vec3 position) {
        entity_.angle = old_;
        Move_Place(entity_, position);
    }
    bool Refuse() {
        StandOld(start_);
        return false;
    }
    Vec3 PushDirection(Vec3 normal) const;
    std::optional<Vec3> TryFrom(Vec3 position, Vec3 direction, float step);
    void SlideBack();

    ENTITY& entity_;
    const ANGLE old_, new_;
    const Vec3 start_;
    CollQuery query_;
    float step_ = 0;
    float glide_length_ = 0;
};

Vec3 Rotation::PushDirection(Vec3 normal) const {
    Vec3 direction = Vec_NormalizeUnit(normal);
    if ((ev::disable_z_glide & kNoZGlide) || ev::move_restrict || direction.z < Var_ToFloat(ev::move_min_z)) {
        direction.z = 0;
        direction = Vec_NormalizeUnit(direction);
    }
    return direction;
}

/// Two inner tries from a position that the outer try reached. Gives where the turned hull is free, if anywhere.
std::optional<Vec3> Rotation::TryFrom(Vec3 position, Vec3 direction, float step) {
    for (int reach = 1; reach <= 2; ++reach) {
        StandOld(position);
        Move_Step(query_, position, step * reach, direction, false);
        if (Gone()) return std::nullopt;
        const Vec3 reached = Vec_VarToFloat(entity_.pos);
        const bool blocked = TestNew(reached).has_value();
        if (Gone()) return std::nullopt;
        if (!blocked) return reached;
    }
    return std::nullopt;
}

void Rotation::SlideBack() {
    const Vec3 here = Vec_VarToFloat(entity_.pos);
    const Vec3 back = start_ - here;
    const float length = Vec_Length(back);
    if (length > 0) Move_Step(query_, here, length, back / length, false);
}

bool Rotation::Run() {
    if (entity_.flags & EntFlag::PASSABLE) return true;
    if (!Turns(Mat_FromAngle(old_), Mat_FromAngle(new_))) return true;

    const Box hull = Collide_EntityHull(entity_);
    const Vec3 half = (hull.max - hull.min) / 2;
    const float outer = Vec_Length(half), inner = std::min({half.x, half.y, half.z});
    step_ = (outer - inner) / 2;
    glide_length_ = outer - inner;

    std::optional<CollContact> contact = TestNew(start_);
    if (Gone()) return false;
    if (!contact) return true;
    if (!(query_.mode & GLIDE)) return Refuse();

    Vec3 direction = PushDirection(contact->normal);
    for (int reach = 1; reach <= 2; ++reach) {
        StandOld(start_);
        const float distance = step_ * reach;
        const MoveStep moved = Move_Step(query_, start_, distance, direction, false);
        if (Gone()) return false;
        const Vec3 reached = Vec_VarToFloat(entity_.pos);
        if (moved.hit) {
            float length = glide_length_;
            Move_Glide(reached, Vec_NormalizeUnit(moved.hit->normal), moved.target, Var_ToFloat(ev::move_min_z),
                       moved.moved, direction, length);
        }
        const std::optional<CollContact> blocked = TestNew(reached);
        if (Gone()) return false;
        if (!blocked || TryFrom(reached, PushDirection(blocked->normal), step_)) {
            entity_.angle = new_;
            SlideBack();
            return true;
        }
        if (Gone()) return false;
    }
    return Refuse();
}

}  // namespace

bool Rotate_Entity(ENTITY& entity, const Euler& old_angles, CollisionMode mode) {
    return Rotation(entity, old_angles, mode).Run();
}

}  // namespace tesmar
