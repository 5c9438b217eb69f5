// The promise that movement keeps: a mover never ends inside or beyond a wall, and does not stick on a floor. A seeded
// walk of thousands of gliding moves through a closed room with a pillar, a ramp and corners, each end position held
// against the room's exact geometry; by the shape engine, whose hull is a sphere here, and by the BSP engine, whose
// hull is a box along the axes and whose clip hulls know the room and the pillar but not the ramp.
#include <gtest/gtest.h>

#include <sstream>

#include "scripts/harness/script_test.h"
#include "support/level_builder.h"
#include "support/model_builder.h"

namespace tesmar {
namespace {

constexpr float kRadius = 16;        // The cube's hull is a sphere of this radius against polygons.
constexpr float kTolerance = 0.01f;  // What the var grid and the back-off may leave between hull and surface.
constexpr Box kRoom = {{-256, -256, 0}, {256, 256, 192}};
constexpr Box kPillar = {{-40, 60, 0}, {40, 100, 192}};
constexpr Box kRamp = {{60, -200, 0}, {200, -60, 64}};  // Rises along x.

enum class Hull { kSphere, kBox };

float DistanceToBox(Vec3 p, const Box& box, Hull hull = Hull::kSphere) {
    const Vec3 outside = Vec_Max(Vec_Max(box.min - p, p - box.max), {0, 0, 0});
    return hull == Hull::kSphere ? Vec_Length(outside) : std::max({outside.x, outside.y, outside.z});
}

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float t = std::clamp(Vec_Dot(p - a, ab) / Vec_Dot(ab, ab), 0.0f, 1.0f);
    return a + ab * t;
}

/// The distance from a point to a convex polygon, by its plane inside it and by its edges outside.
float DistanceToPolygon(Vec3 p, const std::vector<Vec3>& corners) {
    const Vec3 normal = Vec_NormalizeUnit(Vec_Cross(corners[1] - corners[0], corners[2] - corners[0]));
    const float height = Vec_Dot(p - corners[0], normal);
    const Vec3 foot = p - normal * height;
    bool inside = true;
    float nearest = INFINITY;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3 a = corners[i], b = corners[(i + 1) % corners.size()];
        if (Vec_Dot(Vec_Cross(b - a, foot - a), normal) < 0) inside = false;
        nearest = std::min(nearest, Vec_Distance(p, ClosestOnSegment(p, a, b)));
    }
    return inside ? std::abs(height) : nearest;
}

/// The wedge's faces, and whether a point lies within it.
struct Wedge {
    std::vector<std::vector<Vec3>> faces;

    explicit Wedge(const Box& b) {
        const Vec3 low0 = {b.min.x, b.min.y, 0}, low1 = {b.min.x, b.max.y, 0};
        const Vec3 foot0 = {b.max.x, b.min.y, 0}, foot1 = {b.max.x, b.max.y, 0};
        const Vec3 top0 = {b.max.x, b.min.y, b.max.z}, top1 = {b.max.x, b.max.y, b.max.z};
        faces = {{low0, low1, top1, top0}, {foot0, foot1, top1, top0}, {low0, foot0, top0}, {low1, foot1, top1}};
    }
    static bool Contains(Vec3 p, const Box& b) {
        return p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y && p.z > 0 &&
               p.z < b.max.z * (p.x - b.min.x) / (b.max.x - b.min.x);
    }
    float Distance(Vec3 p) const {
        float nearest = INFINITY;
        for (const auto& face : faces) nearest = std::min(nearest, DistanceToPolygon(p, face));
        return nearest;
    }
};

/// How far the hull's centre is from the nearest solid surface, by the hull's measure; negative inside something.
float Clearance(Vec3 p, Hull hull) {
    const float room = std::min({p.x - kRoom.min.x, kRoom.max.x - p.x, p.y - kRoom.min.y, kRoom.max.y - p.y,
                                 p.z - kRoom.min.z, kRoom.max.z - p.z});
    const float pillar = DistanceToBox(p, kPillar, hull);
    if (hull == Hull::kBox) return std::min(room, pillar);
    const float ramp = Wedge::Contains(p, kRamp) ? -1 : Wedge(kRamp).Distance(p);
    return std::min({room, pillar, ramp});
}

/// Whether the hull is near nothing but the floor, so that a move along it must get on.
bool OnOpenFloor(Vec3 p, float reach) {
    const Box inner = {kRoom.min + Vec3{1, 1, 0} * (kRadius + reach), kRoom.max - Vec3{1, 1, 0} * (kRadius + reach)};
    return std::abs(p.z - kRadius) < 0.1f && p.x > inner.min.x && p.x < inner.max.x && p.y > inner.min.y &&
           p.y < inner.max.y && DistanceToBox(p, kPillar) > kRadius + reach &&
           Wedge(kRamp).Distance(p) > kRadius + reach;
}

/// The script, less the function walk_mode(), which names the engine by the mode of the moves.
constexpr std::string_view kWalk = R"(
//@ fixture cube.mdl
entity* walker;
var file;
var i;
function note(x, y, z) {
    file_var_write(file, x); file_var_write(file, y); file_var_write(file, z);
}
function main() {
    level_load("walk.wmb");
    wait(1);
    walker = ent_create("cube.mdl", vector(-150, -150, 17), NULL);
    walker.narrow = on;
    random_seed(7);
    file = file_open_write("walk.txt");
    while (i < 4000) {
        note(walker.x, walker.y, walker.z);
        temp.x = random(80) - 40;
        temp.y = random(80) - 40;
        temp.z = random(30) - 20;
        note(temp.x, temp.y, temp.z);
        c_move(walker, NULL, temp, walk_mode());
        note(walker.x, walker.y, walker.z);
        // Now and then a jump up, and always a fall back to what lies below.
        if (random(10) > 8) { c_move(walker, NULL, vector(0, 0, 60), walk_mode()); }
        c_move(walker, NULL, vector(0, 0, -100), walk_mode());
        i += 1;
    }
    file_close(file);
    sys_exit(NULL);
}
)";

Bytes BuildWalkLevel() {
    LevelBuilder level;
    const Surface stone = level.AddTexture("stone", SkinImage::Checker(0xC0C0C0, 0x808080));
    level.AddRoom(kRoom, stone);
    level.AddBlock(kPillar, stone);
    level.AddRamp(kRamp, {1, 0, 0}, stone);
    level.AddCamera({-200, 0, 96});
    level.Plan().tree = true;
    return level.Build();
}

struct Move {
    Vec3 from, request, to;
};

std::vector<Move> ReadMoves(const std::string& text) {
    std::istringstream in(text);
    std::vector<Move> moves;
    Move move;
    while (in >> move.from.x >> move.from.y >> move.from.z >> move.request.x >> move.request.y >> move.request.z >>
           move.to.x >> move.to.y >> move.to.z) {
        moves.push_back(move);
    }
    return moves;
}

void Walk(std::string_view mode, Hull hull) {
    const std::string script = "function walk_mode() { return(" + std::string(mode) + "); }" + std::string(kWalk);
    ScriptTest test("main.wdl", script);
    test.folder.Write("walk.wmb", BuildWalkLevel());
    test.Run();
    const std::vector<Move> moves = ReadMoves(test.folder.Read("walk.txt").value_or(""));
    ASSERT_EQ(moves.size(), 4000u);

    int on_floor = 0, worst_move = -1;
    float worst = INFINITY;
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        for (Vec3 p : {move.from, move.to}) {
            if (const float clearance = Clearance(p, hull) - kRadius; clearance < worst) {
                worst = clearance;
                worst_move = static_cast<int>(i);
            }
        }
        // A glide that presses into the floor, at less than 45 degrees, keeps most of its way along it. (One that is
        // nearly head on stops, as a move straight into a wall does.)
        const Vec3 along = {move.request.x, move.request.y, 0};
        const float reach = Vec_Length(along);
        if (move.request.z <= 0 && -move.request.z <= reach && reach > 1 && OnOpenFloor(move.from, reach)) {
            ++on_floor;
            const Vec3 went = move.to - move.from;
            EXPECT_GT(Vec_Dot(Vec3{went.x, went.y, 0}, along) / reach, 0.5f * reach)
                << "move " << i << " from " << move.from.x << " " << move.from.y << " " << move.from.z;
        }
    }
    EXPECT_GT(worst, -kTolerance) << "move " << worst_move << " ends " << -worst << " inside";
    EXPECT_GT(on_floor, 500);
}

TEST(RandomWalk, NeverEndsInsideAWallAndNeverSticksOnTheFloor) { Walk("GLIDE", Hull::kSphere); }

TEST(RandomWalk, ByTheBspEngineToo) { Walk("GLIDE + USE_AABB", Hull::kBox); }

}  // namespace
}  // namespace tesmar
