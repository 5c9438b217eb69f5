// What the layers above the world rely on and no script can see: change sets, hooks, links and leaf lists.
#include "world/entity/placement.h"

#include <set>

#include "core/objects/engine_block.h"
#include "script/hooks.h"
#include "support/level_builder.h"
#include "support/terrain_builder.h"
#include "world/entity/appearance.h"
#include "world/entity/entity_pool.h"
#include "world/level/level_record.h"
#include "world/model/model_test.h"
#include "world/path/path.h"
#include "world/region/region_tree.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

using Changes = EntityChanges;

// The log that hooks and listeners write to, one word per call. Comparing it with a whole string
// checks the number and the order of the calls at once. It is global so that lambdas without
// captures can reach it.
std::string calls;

class WorldTest : public ModelTest {
protected:
    void SetUp() override {
        // The base class comes first, since adding files relies on what it sets up.
        ModelTest::SetUp();
        AddFile("cube.mdl", ModelBuilder::Cube().Build());
        // Each test must start with an empty log, whatever the one before it left.
        calls.clear();
    }

    void Load(const LevelBuilder& level) {
        AddFile("test.wmb", level.Build());
        // ASSERT_TRUE leaves only this helper: after a failed load the calling test still goes on.
        ASSERT_TRUE(Level_Load("test.wmb"));
    }

    // The contents are empty because SetUp has already added the file.
    ENTITY& Cube(Vec3 position = {}) { return Create("cube.mdl", {}, Vec_FloatToVar(position)); }

    static std::string TakeCalls() { return std::exchange(calls, {}); }

    // Counts how often the tree reports the entity in a box 2 units wide, not just whether it
    // does. A terrain is listed once for each chunk that the box touches.
    static int CountNear(Vec3 point, const ENTITY& entity) {
        int count = 0;
        Region_ForEach({point - Vec3{1, 1, 1}, point + Vec3{1, 1, 1}},
                       [&](RegionItem item) { count += item.entity == &entity; });
        return count;
    }
};

TEST_F(WorldTest, EachSnapshotReportsAChangeOnceButAJoiningClientsAlways) {
    ENTITY& entity = Cube();
    // Takes up what creation left to broadcast, so that the changes below are the only ones.
    Ent_Place(entity, PlaceMode::kBroadcast);
    EXPECT_FALSE(Ent_Place(entity, PlaceMode::kLocal).Any());

    entity.pos.y = entity.angle.roll = entity.skin = entity.u = entity.lightrange = Var_FromInt(5);
    entity.flags |= 0x1;  // FLAG1 is the script's own business.
    // Each mode compares with a snapshot of its own: the local call must not use up what the
    // broadcast call has still to report. Within one mode the second call finds nothing.
    for (PlaceMode mode : {PlaceMode::kLocal, PlaceMode::kBroadcast}) {
        const Changes changes = Ent_Place(entity, mode);
        // One new coordinate raises both the position and the ground bit.
        EXPECT_EQ(changes.motion, Changes::kPosition | Changes::kGround | Changes::kRoll);
        EXPECT_EQ(changes.model, Changes::kSkin);
        // The light range brings the colour bit with it, though no colour was changed.
        EXPECT_EQ(changes.look, Changes::kUv | Changes::kLightRange | Changes::kColor);
        EXPECT_FALSE(Ent_Place(entity, mode).Any());
    }
    Ent_Place(entity, PlaceMode::kJoining);
    // The second joining call in a row still reports the file and the skin, because every client
    // that joins needs the full state.
    EXPECT_EQ(Ent_Place(entity, PlaceMode::kJoining).model, Changes::kFile | Changes::kSkin);

    Ent_UpdateMatrix(entity);
    // Only the roll was set, so the other two angles are zero.
    EXPECT_EQ(entity.matrix, Mat_FromAngle(Euler{0, 0, 5}));
}

TEST_F(WorldTest, TheShapeAndTheLightFollowTheEntity) {
    // Lends its address as a shape that is not null. Nothing here reads it as a ModelContainer.
    static int shape;
    world_hooks.collision.open_shape = [](ENTITY& entity) {
        entity.shape = reinterpret_cast<ModelContainer*>(&shape);
        calls += "open ";
    };
    world_hooks.collision.move_shape = [](ENTITY&) { calls += "move "; };
    world_hooks.collision.rebuild_shape = [](ENTITY&) { calls += "rebuild "; };
    world_hooks.collision.close_shape = [](ENTITY&) { calls += "close "; };
    world_hooks.render.update_light = [](ENTITY&) { calls += "light "; };
    World_AddRemoveListener([](ENTITY&) { calls += "removed "; });
    ENTITY& entity = Cube();
    EXPECT_EQ(TakeCalls(), "open ");

    const auto after_frame = [] {
        World_UpdateEntities();
        return TakeCalls();
    };
    entity.lightrange = kVarOne;
    // Committing the state and then running a frame must update the light once in all, not twice
    // and not never.
    Ent_CommitState(entity);
    EXPECT_EQ(after_frame(), "light ");
    entity.angle.pan = kVarOne;
    EXPECT_EQ(after_frame(), "move ");
    entity.scale.x *= 2;
    // A new scale changes the shape itself, so it has to be built again; moving it would not do.
    EXPECT_EQ(after_frame(), "rebuild ");
    EXPECT_EQ(after_frame(), "");

    entity.flags |= EntFlag::kOutsideWorld;  // It no longer needs a shape, but still has one.
    Ent_Remove(entity);
    // Removing twice must not close the shape or tell the listeners a second time.
    Ent_Remove(entity);
    // The shape closes before the listeners hear of the removal, and both happen without waiting
    // for a frame.
    EXPECT_EQ(TakeCalls(), "close removed ");
}

TEST_F(WorldTest, TheHullClassFollowsTheModelsSize) {
    // Builds a box that reaches `half` to each side and returns its hull flags, the hull's x and
    // the upper z of its bounds.
    const auto hull_of = [&](const char* name, Vec3 half) {
        ModelBuilder box;
        const ENTITY& entity = Create(name, box.AddBox(-half, half).Build());
        return std::tuple(entity.eflags & EntState::kOwnHull, Var_ToInt(entity.hull_max.x), entity.bounds.max.z);
    };
    EXPECT_EQ(hull_of("small.mdl", {3, 3, 3}), std::tuple(0u, 3, 3.0f));
    // The hull stops at 28 although the box reaches 60. The bounds reach 60 in z, where the box
    // has only 10: the longest side counts there too.
    EXPECT_EQ(hull_of("wide.mdl", {60, 20, 10}), std::tuple(EntState::FAT, 28, 60.0f));
    ev::enable_polycollision = Var_FromInt(2);
    // With this setting the hull takes the model's own size instead of a fixed class.
    EXPECT_EQ(hull_of("exact.mdl", {60, 20, 10}), std::tuple(EntState::kOwnHull, 60, 60.0f));
}

TEST_F(WorldTest, AServerSendsAtOnceWhenAnEntityStartsStopsTurnsBackOrLeaps) {
    // Whatever the server's own dplay_smooth: its clients smooth what they hear. A leap counts after slower steps only.
    engine_state.net_mode = kNetServer;
    world_hooks.net.send_now = [](ENTITY&) { calls += "now "; };
    // Both settings must give the same log, which shows that the server's own smoothing has no say
    // in it.
    for (var smooth : {Var_FromInt(2), var{0}}) {
        ev::dplay_smooth = smooth;
        calls.clear();
        ENTITY& entity = Cube();
        // Sent at once are the first 5 (a start), the first -5 (a turn back), the first 0 (a
        // stop), the first 3 (a new start), and 80 and 60 (leaps after a step of 3). The 70 is
        // not, since the step before it was already as fast, and neither is slowing down from 80
        // to 3.
        for (int step : {5, 5, 6, -5, -5, 0, 0, 3, 80, 3, 60, 70}) {
            entity.pos.x += Var_FromInt(step);
            World_UpdateEntities();
            calls += ". ";
        }
        EXPECT_EQ(calls, "now . . . now . . now . . now . now . . now . . ") << "dplay_smooth " << smooth;
        Ent_Remove(entity);
        // Runs a frame after the removal, so that the next round starts without the old entity.
        World_UpdateEntities();
    }
}

TEST_F(WorldTest, AServerNotesTheMotionThatItsClientsHearOf) {
    // So that a time stamp goes out with it; and it watches for stops only of what it sends.
    world_hooks.net.note_motion = [] { calls += "noted "; };
    world_hooks.net.send_now = [](ENTITY&) { calls += "now "; };
    // `noted_move` and `noted_turn` say whether that change calls for a time stamp, and `watched`
    // whether starts and stops are sent at once. NOSEND_ORIGIN and NOSEND_ANGLES each silence one
    // of the notes but leave the watching on.
    struct Case {
        const char* name;
        uint32_t net_mode, emask, eflags, smask;
        bool noted_move, noted_turn, watched;
    };
    constexpr uint32_t kServer = kNetServer, kEvents = EntEvent::DYNAMIC;
    for (const Case& c : {Case{"sent", kServer, kEvents, 0, 0, true, true, true},
                          Case{"with a local player", kServer | kNetClient, kEvents, 0, 0, true, true, true},
                          Case{"nosend_origin", kServer, kEvents, 0, EntSend::NOSEND_ORIGIN, false, true, true},
                          Case{"nosend_angles", kServer, kEvents, 0, EntSend::NOSEND_ANGLES, true, false, true},
                          Case{"local", kServer, kEvents, EntState::LOCAL, 0, false, false, false},
                          Case{"nosend", kServer, kEvents, 0, EntSend::NOSEND, false, false, false},
                          Case{"no events", kServer, 0, 0, 0, false, false, false},
                          Case{"a client", kNetClient, kEvents, 0, 0, false, false, false}}) {
        // The mode has to be set before the entity is created under it.
        engine_state.net_mode = c.net_mode;
        ENTITY& entity = Cube();
        entity.emask = c.emask;
        entity.eflags |= c.eflags;
        entity.smask |= c.smask;
        // Lets the frame deal with the creation and the new flags first; the log is cleared
        // afterwards, so only the motion below counts.
        World_UpdateEntities();
        calls.clear();
        const std::string sent_at_once = c.watched ? "now " : "";  // a start, a stop
        entity.pos.x += Var_FromInt(3);
        World_UpdateEntities();
        EXPECT_EQ(TakeCalls(), sent_at_once + (c.noted_move ? "noted " : "")) << c.name << " moved";
        entity.angle.pan += Var_FromInt(3);  // and its motion stops
        World_UpdateEntities();
        EXPECT_EQ(TakeCalls(), sent_at_once + (c.noted_turn ? "noted " : "")) << c.name << " turned";
        // Nothing changes in this frame, but the turn of the frame before has ended, which is a
        // stop to send.
        World_UpdateEntities();
        EXPECT_EQ(TakeCalls(), sent_at_once) << c.name << " at rest";
        Ent_Remove(entity);
        World_UpdateEntities();
    }
}

TEST_F(WorldTest, AClientAsksTheServerAndKeepsAPlaceholder) {
    engine_state.net_mode = kNetClient;
    Script_Hooks().level_loaded = Level_IsLoaded;
    // Logs the file name, so the log shows which of the two creations asked the server.
    world_hooks.net.request_creation = [](ENTITY&, std::string_view file, void*) { calls += file; };
    ENTITY& placeholder = *Ent_CreateScript("cube.mdl", {}, nullptr, EntityScope::kSession);
    ENTITY& local = *Ent_CreateScript("cube.mdl", {}, nullptr, EntityScope::kLocal);
    // The name appears once: only the entity of session scope asks, while the local one is made
    // here.
    EXPECT_EQ(calls, "cube.mdl");
    // Masking with both flags also proves that the placeholder does not count as local.
    EXPECT_EQ(placeholder.eflags & (EntState::CLIENT | EntState::LOCAL), EntState::CLIENT);

    // The server's index is that of the local entity's record, and an old occupant of it is not yet purged.
    const ObjectHandle named = Handle_Make(ObjectKind::kEntity, Handle_Index(local.handle));
    ENTITY* old = Ent_Alloc(Handle_Index(named));
    // Refused while a living entity holds the index.
    EXPECT_FALSE(Ent_SetGlobalIndex(placeholder, Handle_Index(named)));
    Ent_Remove(*old);
    // Once the old entity is removed the index is free, even though its record has not been purged
    // yet.
    EXPECT_TRUE(Ent_SetGlobalIndex(placeholder, Handle_Index(named)));
    World_UpdateEntities();
    // The frame above purged the old entity. That must not take away the index that has passed to
    // the placeholder.
    EXPECT_EQ(Obj_Find(named), &placeholder);
    // The local entity has the same index number, but its own handle must still lead to it.
    EXPECT_EQ(Obj_Find(local.handle), &local);
    // The capacity is one past the last index, so there is no record to give.
    EXPECT_EQ(Ent_Alloc(Ent_Capacity()), nullptr);
}

TEST_F(WorldTest, TheRegionTreeFindsAnEntityOnlyNearItsPlace) {
    ENTITY& entity = Cube({3000, 3000, 0});
    EXPECT_EQ(CountNear({3000, 3000, 0}, entity), 1);
    EXPECT_EQ(CountNear({-3000, 3000, 0}, entity), 0);
    // A move reaches the tree with the next frame: the old place must be empty then, and the new
    // one filled.
    entity.pos.x = Var_FromInt(-3000);
    World_UpdateEntities();
    EXPECT_EQ(CountNear({3000, 3000, 0}, entity), 0);
    EXPECT_EQ(CountNear({-3000, 3000, 0}, entity), 1);

    // A beam along x that turns across the root's split must be found from the other side.
    ModelBuilder beam;
    // Has to be set before the beam is created, so that its hull is the long thin box itself.
    ev::enable_polycollision = Var_FromInt(2);
    ENTITY& turning =
        Create("beam.mdl", beam.AddBox({-200, -2, -2}, {200, 2, 2}).Build(), Vec_FloatToVar({1000, 100, 0}));
    World_UpdateEntities();
    // The beam lies along x at y = 100 and is 4 wide, so it stays clear of y = -50.
    EXPECT_EQ(CountNear({1000, -50, 0}, turning), 0);
    turning.angle.pan = Var_FromInt(90);
    World_UpdateEntities();
    // Turned by 90 degrees it runs from y = -100 to 300 and covers the point.
    EXPECT_EQ(CountNear({1000, -50, 0}, turning), 1);

    Ent_Remove(entity);
    // A removal takes effect in the tree at once, with no frame in between.
    EXPECT_EQ(CountNear({-3000, 3000, 0}, entity), 0);
}

TEST_F(WorldTest, ATerrainsChunksLeaveTheTreeWithItsModelAndPassToTheNextEntity) {
    constexpr Vec3 kPlace = {3000, 3000, 0};
    ENTITY& first = Create("hill.hmp", TerrainBuilder(65, 65).Build(), Vec_FloatToVar(kPlace));
    // The terrain is centred on its place, so the small box there touches the four chunks that
    // meet in the middle.
    EXPECT_EQ(CountNear(kPlace, first), 4);
    Ent_Morph(first, "cube.mdl");
    World_UpdateEntities();
    // Exactly one entry: the cube's own, with none of the four chunks left behind.
    EXPECT_EQ(CountNear(kPlace, first), 1);
    // The file is already known, so its contents are left empty. All four chunks must now be
    // listed for the new entity.
    EXPECT_EQ(CountNear(kPlace, Create("hill.hmp", {}, Vec_FloatToVar(kPlace))), 4);
}

TEST_F(WorldTest, AnEntityListsTheLeavesThatItTouches) {
    // With no level there are no leaves to look up, which is marked differently from touching
    // none.
    EXPECT_EQ(Cube().lighting.leaf_count, kLeavesUnknown);
    Load(LevelBuilder::TwoRooms());
    // Collects on which side of x = 0 the touched leaves lie. The indices of the entity are one
    // lower than those in the level record, hence the + 1.
    const auto sides = [](const ENTITY& entity) {
        std::set<bool> east;
        for (int i = 0; i < entity.lighting.leaf_count; ++i)
            east.insert(Level_State().record->leaves[entity.leaves[i] + 1].bounds.min.x >= 0);
        return east;
    };
    ENTITY& entity = Cube(LevelBuilder::kEastRoom);
    EXPECT_EQ(sides(entity), std::set{true});
    entity.pos.x = Var_FromInt(10);
    World_UpdateEntities();
    // At x = 10 the cube reaches across the plane between the rooms, so leaves of both sides are
    // listed.
    EXPECT_EQ(sides(entity), (std::set{false, true}));
    entity.pos.x = Var_FromInt(900);
    World_UpdateEntities();
    // Outside the rooms the count is a known zero, not kLeavesUnknown.
    EXPECT_EQ(entity.lighting.leaf_count, 0);
}

TEST_F(WorldTest, ALevelStartsAndEndsInOrderAndBringsItsSettings) {
    World_AddLevelListener(LevelEvent::kClosing, [] { calls += "closing "; });
    World_AddLevelListener(LevelEvent::kClosed, [] { calls += "closed "; });
    World_AddLevelListener(LevelEvent::kReset, [] { calls += "reset "; });
    // Writes "late" if an entity exists already: the listener for kRead has to run before the
    // level's entities are created.
    World_AddLevelListener(LevelEvent::kRead, [] { calls += Ent_Next(nullptr) ? "late " : "read "; });
    World_AddLevelListener(LevelEvent::kReady, [] { calls += "ready"; });
    world_hooks.collision.open_world = [] { calls += "physics "; };
    world_hooks.collision.open_shape = [](ENTITY&) { calls += "shape "; };
    // Logs the file and returns the address of the log, which serves only as a sound that is not
    // null.
    world_hooks.sound.load = [](const char* file) {
        return reinterpret_cast<SOUND*>(&(calls += file + std::string(" ")));
    };
    world_hooks.render.place_views = [](const VECTOR& position, const ANGLE&) {
        calls += std::to_string(Var_ToInt(position.x)) + " ";
    };

    LevelBuilder level = LevelBuilder::TwoRooms();
    level.Plan().sun = {.pan = 120, .color = 0x102030};
    level.Plan().fog_colors = {0, 0, 0, 0xFF0000};
    level.Plan().hull_boxes[0] = {{-8, -8, -24}, {8, 8, 32}};
    level.Plan().entities_stand = true;
    level.AddSound("hum.wav", {}, 50, 300);
    level.AddEntity({.file = "cube.mdl", .scale = {1, 1, 2}, .lightmap = SkinImage::Solid(0x112233, 4, 2)});
    Load(level);

    // The closing events come even though no level was open before. After "read", the views are
    // placed at x = -256, then physics opens, and only then does the entity get its shape, which
    // needs that world. "ready" comes last.
    EXPECT_EQ(calls, "closing closed reset hum.wav read -256 physics shape ready");
    EXPECT_EQ(ev::sun_angle.pan, Var_FromInt(120));
    EXPECT_EQ(ev::sun_color.blue, Var_FromInt(0x30));
    // The fourth entry of the list, with index 3, is fog colour 4.
    EXPECT_EQ(ev::d3d_fogcolor4.red, Var_FromInt(255));
    EXPECT_EQ(ev::hull_narrowmin, Vec_FloatToVar({-8, -8, -24}));
    EXPECT_EQ(Level_State().record->sounds[0].range, 300);
    const ENTITY& entity = *Ent_Next(nullptr);
    EXPECT_EQ(entity.pos.z, Var_FromInt(32));
    // The pixels start with the blue byte: 0x33 of 0x112233.
    EXPECT_EQ(entity.lightmap->pixels[0], 0x33);
}

TEST_F(WorldTest, AScanPutsTheEntityOnThePathOfTheNearestNode) {
    LevelBuilder level;
    level.AddPath({"far", {{500, 0, 0}, {90, 0, 0}}});
    level.AddPath({"near", {{900, 0, 0}, {800, 0, 0}, {10, 0, 0}}});
    Load(level);
    // Stands in for the real scan: it gives a distance, which is simply the node's x, to nodes
    // closer than `sector.z`. With a limit of 100 those are the nodes at 90 and at 10.
    world_hooks.collision.scan_path_nodes = [](const VECTOR&, const ANGLE&, const VECTOR& sector) -> var {
        for (PathNodeEntry& node : Level_State().record->path_nodes) {
            if (node.position->x < sector.z) node.distance = node.position->x;
        }
        // Returns a hit only if `engine.me` is set during the scan, so the caller has to set it
        // for the hook.
        return engine.me != nullptr;
    };
    ENTITY& entity = Cube();
    // The nearest node, at 10, is the third of its path, and nodes are counted from 1.
    EXPECT_EQ(Path_ScanPath(entity, {}, {}, {0, 0, Var_FromInt(100)}), 3);
    EXPECT_STREQ(Path_Of(entity)->name, "near");
    // The scan must put `engine.me` back afterwards.
    EXPECT_EQ(engine.me, nullptr);
    // Here the nearest node is number 0, so 1 means the one at 90, the second node of the other
    // path; the entity changes to that path.
    EXPECT_EQ(Path_ScanNode(entity, 1), 2);
    EXPECT_STREQ(Path_Of(entity)->name, "far");
    // Only two nodes were in range, so there is no third, and the result is 0.
    EXPECT_EQ(Path_ScanNode(entity, 2), 0);
}

}  // namespace
}  // namespace tesmar
