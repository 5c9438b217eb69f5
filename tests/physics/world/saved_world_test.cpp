// A saved physics world moves on as the unsaved one does, and a damaged section is refused without a crash or a body
// that has gone astray. Joints take, and keep through a save, what the ODE joint alone can tell.
#include <cmath>
#include <cstring>
#include <random>

#include "collision/shapes/container.h"
#include "core/files/save_buffer.h"
#include "physics/bodies/body.h"
#include "physics/joints/joints.h"
#include "physics/ode_state.h"
#include "physics/save/physics_section.h"
#include "physics/world/physics_world.h"
#include "support/level_builder.h"
#include "support/terrain_builder.h"
#include "support/windows/physics_hooks.h"
#include "world/model/model_test.h"

namespace tesmar {
namespace {

constexpr float kStep = 1.0f / 70;

// Each test starts with three linked rigid cubes and a pond already in motion, so that a save
// carries speeds, joints and a wave. The entities outlive the physics world: after Load the tests
// look bodies up again through bodies_, while joints keep the numbers they had.
class SavedWorldTest : public ModelTest {
protected:
    void SetUp() override {
        Open();
        Test_ConnectPhysics();
        AddFile("cube.mdl", ModelBuilder::Cube().Build());
        AddFile("rooms.wmb", LevelBuilder::TwoRooms().Build());
        ASSERT_TRUE(Level_Load("rooms.wmb"));
        Phys_SetGravity({0, 0, -386});
        for (int i = 0; i < 3; ++i) {
            // The cubes stand at x = -40, 0, 40 and z = 60, 80, 100, and each is made rigid with a
            // different second argument.
            ENTITY& entity = Create("cube.mdl", {}, {Var_FromInt(i * 40 - 40), 0, Var_FromInt(60 + 20 * i)});
            bodies_.push_back(&entity);
            ASSERT_TRUE(Phys_MakeRigid(entity, i % 3));
        }
        ASSERT_GT(Joint_Add(2, Body_RigidOf(*bodies_[0]), Body_Of(*bodies_[1])), 0);
        ASSERT_GT(Joint_Add(1, Body_RigidOf(*bodies_[2]), nullptr), 0);
        Body_RigidOf(*bodies_[1])->AddForce({500, 0, 0});
        ev::terrain_chunk = 0;
        AddFile("pond.hmp", TerrainBuilder(9, 9).Build());
        pond_ = &Create("pond.hmp", {}, {0, Var_FromInt(200), 0});
        Phys_OpenEntity(*pond_);
        PhysicsBody* wave = Phys_MakeWave(*pond_);
        ASSERT_TRUE(wave);
        wave->AddRelForceAtRelPos({0, 0, 1}, {});
        // Twenty frames are 20 / 70 = 0.29 seconds, in which the pushes above become motion before
        // a test saves.
        Run(20);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Phys_Frame(kStep);
    }

    std::vector<Vec3> Positions() const {
        std::vector<Vec3> positions;
        for (ENTITY* entity : bodies_) positions.push_back(Body_RigidOf(*entity)->GetPosition());
        return positions;
    }

    static Bytes Save() {
        // Save and Load use the same buffer, so the bytes are handed to the caller before a load
        // fills it again.
        SaveBuf_Alloc();
        Phys_SaveSection().save();
        return SaveBuf_Writer().Release();
    }

    /// As a game load does: a new world, the entities' shapes, then the section.
    bool Load(const Bytes& section) const {
        // Closing the world ends its bodies, so references to them must not be used after this.
        Phys_Close();
        Phys_Open();
        for (ENTITY* entity : bodies_) Phys_OpenEntity(*entity);
        Phys_OpenEntity(*pond_);
        SaveBuf_Alloc();
        SaveBuf_Writer().Append(section);
        SaveBuf_Rewind();
        // Both verdicts count: the section's own and the state of the buffer it was read from.
        return Phys_SaveSection().load() && SaveBuf_Ok();
    }

    std::vector<ENTITY*> bodies_;
    ENTITY* pond_ = nullptr;
};

TEST_F(SavedWorldTest, MovesOnAsTheUnsavedWorld) {
    const Bytes saved = Save();
    // The cubes have moved on by 30 frames when the load comes, so their old places have to come
    // from the section.
    Run(30);
    const std::vector<Vec3> unsaved = Positions();
    const float accumulator = Phys_GetAccumulator();

    ASSERT_TRUE(Load(saved));
    // Three cubes and the pond's wave, held by the two joints from SetUp.
    EXPECT_EQ(Phys_Bodies().size(), 4u);
    EXPECT_EQ(Joint_Count(), 2u);
    Run(30);
    const std::vector<Vec3> loaded = Positions();
    for (size_t i = 0; i < loaded.size(); ++i) EXPECT_LT(Vec_Distance(loaded[i], unsaved[i]), 0.01f) << i;
    EXPECT_FLOAT_EQ(Phys_GetAccumulator(), accumulator);
    EXPECT_EQ(Save(), [&] {
        Load(saved);
        return Save();
    }()) << "a loaded world saves as it was saved";
}

TEST_F(SavedWorldTest, KeepsSleepAndForcesThatHaveNotActedYet) {
    Body& sleeper = *Body_RigidOf(*bodies_[2]);
    sleeper.Enable(false);
    // No frame runs between this and the save, so the force is still waiting to act. It must come
    // back as z, index 2, of the accumulated force.
    Body_RigidOf(*bodies_[0])->AddForce({0, 0, 1000});
    const Vec3 place = sleeper.GetPosition();
    ASSERT_TRUE(Load(Save()));
    EXPECT_FALSE(Body_RigidOf(*bodies_[2])->IsEnabled()) << "its joint is made anew, and does not wake it";
    EXPECT_EQ(Body_RigidOf(*bodies_[2])->GetPosition(), place);
    EXPECT_EQ(dBodyGetAccumulators(Body_RigidOf(*bodies_[0])->GetOdeBody())[2], 1000);
}

/// The ODE joint of the wheel that the body carries.
dJointID WheelOn(const Body& body) {
    for (int i = 0; i < dBodyGetNumJoints(body.GetOdeBody()); ++i) {
        // A body can have other joints too, as the last cube does from SetUp, so the type decides.
        // The first wheel found is taken.
        const dJointID joint = dBodyGetJoint(body.GetOdeBody(), i);
        if (dJointGetType(joint) == dJointTypeHinge2) return joint;
    }
    return nullptr;
}

/// Its suspension ERP and CFM.
std::pair<float, float> Suspension(const Body& body) {
    // The body must carry a wheel, as WheelOn gives null otherwise.
    const dJointID wheel = WheelOn(body);
    return {float(dJointGetHinge2Param(wheel, dParamSuspensionERP)),
            float(dJointGetHinge2Param(wheel, dParamSuspensionCFM))};
}

// Axes that are parallel refuse the call whole, the anchor with them.
TEST_F(SavedWorldTest, RefusesAWheelsParallelAxesWithItsAnchor) {
    Body& carrier = *Body_RigidOf(*bodies_[2]);
    const int32_t wheel = Joint_Add(4, Body_RigidOf(*bodies_[1]), &carrier);
    ASSERT_GT(wheel, 0);
    const Vec3 anchor = carrier.GetPosition();
    ASSERT_TRUE(Joint_SetParams1(wheel, {anchor, {0, 0, 1}, {0, 1, 0}}));
    // The second axis points the opposite way and has length 2, which counts as parallel all the
    // same.
    EXPECT_FALSE(Joint_SetParams1(wheel, {anchor + Vec3{0, 0, 40}, {0, 0, 1}, {0, 0, -2}}));
    EXPECT_FALSE(Joint_SetParams1(wheel, {anchor + Vec3{0, 0, 40}, {0, 1, 0}, {}})) << "parallel to the axis it has";
    dVector3 kept;
    dJointGetHinge2Anchor(WheelOn(carrier), kept);
    // A refused call that had still moved the anchor would show 40 more here.
    EXPECT_NEAR(kept[2], anchor.z, 1e-3);
}

// Each call sets the suspension, also to 0 for values below 0, and a loaded wheel has the one it was given.
TEST_F(SavedWorldTest, KeepsTheSuspensionAWheelWasGiven) {
    const int32_t wheel = Joint_Add(4, Body_RigidOf(*bodies_[1]), Body_Of(*bodies_[2]));
    ASSERT_GT(wheel, 0);
    const Body& carrier = *Body_RigidOf(*bodies_[2]);
    // Given values are in hundred-thousandths: 50 becomes 0.0005 and 90000 becomes 0.9. Zero
    // selects the defaults 0.9 and 0.0001, and a negative value gives 0.
    const struct {
        Vec3 given;
        std::pair<float, float> suspension;
    } cases[] = {{{0, 0, 0}, {0.9f, 0.0001f}}, {{90000, 50, 0}, {0.9f, 0.0005f}}, {{-1, -1, 0}, {0, 0}}};
    for (const auto& [given, suspension] : cases) {
        ASSERT_TRUE(Joint_SetParams2(wheel, {{-30, 30, 0}, {}, given}));
        EXPECT_EQ(Suspension(carrier), suspension) << given.x;
    }
    ASSERT_TRUE(Load(Save()));
    // The last case left both at 0. A load that passed this 0 on as a given value would bring back
    // 0.9 and 0.0001 instead.
    EXPECT_EQ(Suspension(*Body_RigidOf(*bodies_[2])), std::make_pair(0.0f, 0.0f));
}

// A slider's offset and a wheel's steering angle are measured from the poses their axes were set in: a loaded joint
// reads as it did when saved, and moves on as the unsaved one.
TEST_F(SavedWorldTest, LoadsSlidersAndWheelsWhereTheyStood) {
    Body* first = Body_RigidOf(*bodies_[0]);
    Body* last = Body_RigidOf(*bodies_[2]);
    const int32_t slider = Joint_Add(3, Body_RigidOf(*bodies_[1]), last);
    const int32_t wheel = Joint_Add(4, first, last);
    ASSERT_GT(slider, 0);
    ASSERT_GT(wheel, 0);
    ASSERT_TRUE(Joint_SetParams1(slider, {{1, 0, 1}, {}, {}}));
    ASSERT_TRUE(Joint_SetParams2(slider, {{-5, 5, 0}, {}, {}}));
    ASSERT_TRUE(Joint_SetParams1(wheel, {last->GetPosition(), {0, 0, 1}, {0, 1, 0}}));
    ASSERT_TRUE(Joint_SetMotor(wheel, {{2, 50, 0}, {}, {}}));
    Run(20);
    // Reads by joint number, so the same lambda serves the world before and after a load. Both
    // numbers must name existing joints, as the results are dereferenced unchecked.
    const auto readings = [&] { return std::pair{*Joint_GetPosition(slider), *Joint_GetPosition(wheel)}; };
    const std::pair saved_at = readings();
    // A reading of 0 would prove nothing, because a joint made anew in its present pose reads 0 as
    // well.
    ASSERT_TRUE(saved_at.first != 0 && saved_at.second != 0) << "both joints have moved";
    const Bytes saved = Save();
    Run(30);
    const std::pair unsaved = readings();

    ASSERT_TRUE(Load(saved));
    // Taken before another frame runs, so that a wrong zero point shows by itself and not as
    // drift.
    const std::pair loaded_at = readings();
    EXPECT_NEAR(loaded_at.first, saved_at.first, 1e-4);
    EXPECT_NEAR(loaded_at.second, saved_at.second, 1e-3);
    Run(30);
    EXPECT_NEAR(readings().first, unsaved.first, 0.01);
    EXPECT_NEAR(readings().second, unsaved.second, 0.1);
}

TEST_F(SavedWorldTest, RefusesDamageWithoutLosingTheWay) {
    const Bytes good = Save();
    // The fixed seed repeats the same damage in each run.
    std::mt19937 random(7);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes section = good;
        // One to three bytes are hit, as round % 3 is 0, 1 or 2. Odd rounds write random values
        // and even rounds 0xFF.
        for (int i = 0; i <= round % 3; ++i) section[random() % section.size()] = round % 2 ? random() : 0xFF;
        refused += !Load(section);
        // Damage need not be refused, since a changed byte can still form a valid value. Three
        // frames let such a value act on the bodies before their places are checked.
        Run(3);
        for (PhysicsBody* body : Phys_Bodies()) {
            // A body without an entity counts as zero and passes.
            const Vec3 p = body->GetEntity() ? Vec_VarToFloat(body->GetEntity()->pos) : Vec3{};
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << round;
        }
        TakeErrors();
    }
    EXPECT_GT(refused, 10);
    // The damage must leave nothing behind: the good section still loads in full.
    EXPECT_TRUE(Load(good));
    EXPECT_EQ(Phys_Bodies().size(), 4u);
}

TEST_F(SavedWorldTest, RefusesABodyOfAKindThatDoesNotExist) {
    const Bytes good = Save();
    // The section's size, its header, and the containers, each of 25 bytes, come before the number of bodies.
    int32_t containers = 0;
    std::memcpy(&containers, &good[4 + 40], 4);
    // With 3 containers the kind of the first body lies at 4 + 40 + 4 + 75 + 4 = 127. Such an
    // offset need not be aligned, so the words are copied with memcpy.
    const size_t kind = 4 + 40 + 4 + 25 * size_t(containers) + 4;
    int32_t first = 0;
    std::memcpy(&first, &good[kind], 4);
    ASSERT_TRUE(first == 1 || first == 2) << "a rigid body or a water surface";
    // These are the neighbours of the two valid kinds, and a word with all bits set.
    for (int32_t word : {0, 3, -1}) {
        Bytes section = good;
        std::memcpy(&section[kind], &word, 4);
        EXPECT_FALSE(Load(section)) << word;
        TakeErrors();
    }
}

}  // namespace
}  // namespace tesmar
