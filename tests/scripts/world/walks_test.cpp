// A callback in the middle of a walk over engine records loads a level, loads a game or asks for the exit. The walk
// ends there, or goes on over records that still stand, and the frames after it run as before.
#include <gtest/gtest.h>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

enum class Language { kQuill, kWdl };

struct Walk {
    const char* name;
    Language language;
    bool video;              ///< the walk is part of the drawing
    const char* start;       ///< begins the walk's records; `fires` is the callback, called by each record
    const char* after_game;  ///< holds once a game is loaded and three frames have run
    const char* after_level = "expect(hits, 3);";  ///< the same once a level is loaded
};

/// What an act leaves, and so what the script checks afterwards.
enum class Leaves { kLevel, kGame, kWholeGame, kExit };

struct Act {
    const char* name;
    const char* call;
    Leaves leaves;
};

// Five records, whose third callback acts. The entities stand where the level has nothing else, in view of the
// camera. The saved game holds the level and the layer entities as they were before the walk began, so that no entity
// of the walk comes back and the layer entities have no material; particles and materials are no part of it, and live
// on, as they do through a level load.
const Walk kWalks[] = {
    {"particle", Language::kQuill, false, "effect(fires_particle, 5, vector(0, 0, 50), vector(0, 0, 0));",
     "expect_true(hits > 5);"},
    {"entity_frame", Language::kQuill, false, "make_five(ENABLE_FRAME, fires_on);", "expect(hits, 3);"},
    {"trigger", Language::kQuill, false, "make_five(ENABLE_TRIGGER, fires_on); move_past();", "expect(hits, 3);"},
    {"push", Language::kQuill, false, "make_five(ENABLE_PUSH, fires_on); push_through();", "expect(hits, 3);"},
    {"impact", Language::kQuill, false, "make_five(ENABLE_IMPACT, fires_on); bump_five(0);", "expect(hits, 3);"},
    {"entity_moves", Language::kQuill, false, "make_five(ENABLE_ENTITY, fires_on); bump_five(1);", "expect(hits, 3);"},
    {"scan", Language::kQuill, false, "make_five(ENABLE_SCAN, fires_on); scan_five(0);", "expect(hits, 3);"},
    {"detect", Language::kQuill, false, "make_five(ENABLE_SCAN, NULL); scan_five(ENABLE_DETECT);", "expect(hits, 3);"},
    {"contact", Language::kQuill, false, "make_five(ENABLE_BLOCK, fires_on); drop();", "expect(hits, 3);"},
    {"draw_event", Language::kQuill, true, "make_five(0, NULL); dress_five(ENABLE_RENDER);", "expect(hits, 3);"},
    {"view_event", Language::kQuill, true, "five_materials();", "expect_true(hits > 5);", "expect_true(hits > 5);"},
    {"layer_entity", Language::kQuill, true, "dress_layer_entities();", "expect(hits, 3);", "expect_true(hits > 5);"},
    {"particle", Language::kWdl, false, "effect(fires_particle, 5, vector(0, 0, 50), vector(0, 0, 0));",
     "expect_true(hits > 5);"},
    {"entity_frame", Language::kWdl, false, "make_five(on);", "expect(hits, 3);"},
    {"scan", Language::kWdl, false, "make_five(off); scan_five();", "expect(hits, 3);"},
    {"impact", Language::kWdl, false, "bump_five();", "expect(hits, 3);"},
};

// The whole game brings back the variables, the tasks and the materials of before the walk, and with its tasks ends
// those that it does not hold: bystander, started after the saves, and main, under way when they are made, which
// asks for typed text after the walk.
constexpr char kNoOtherTask[] = "expect(stale, 0); expect(inkey_active, 0);";

const Act kActs[] = {
    {"level_load", "level_load(\"room.wmb\");", Leaves::kLevel},
    {"game_load", "game_load(\"walk\", 1);", Leaves::kGame},
    {"whole_game_load", "game_load(\"walk\", 2);", Leaves::kWholeGame},
    {"sys_exit", "sys_exit(NULL);", Leaves::kExit},
};

constexpr char kQuill[] = R"(
#include "expect.h"
int hits = 0;
int acted = 0;
int reloaded = 0;
int stale = 0;
STRING* typed = "          ";
ENTITY* made[5];

// The whole game brings back the counts of before the walk: the walk does not act again, and finish goes on.
void loaded() { reloaded = 1; acted = 1; }

void act() { if (reloaded) return; acted = 1; @ACT@ }
void fires() { hits++; if (hits == 3) act(); }
void fires_particle(PARTICLE* p) { p.lifespan = 100; fires(); }
void fires_on() {
    if (event_type == EVENT_FRAME || event_type == EVENT_TRIGGER || event_type == EVENT_BLOCK ||
        event_type == EVENT_PUSH || event_type == EVENT_SCAN || event_type == EVENT_DETECT ||
        event_type == EVENT_IMPACT || event_type == EVENT_ENTITY) fires();
}
var fires_material() { fires(); return 0; }

void make_five(long enable, void* event) {
    int i;
    for (i = 0; i < 5; i++) {
        made[i] = ent_create("cube.mdl", vector(200 + i * 80, 0, 30), NULL);
        made[i].emask |= enable;
        made[i].event = event;
        made[i].trigger_range = 400;
    }
}

void move_past() { c_move(ent_create("cube.mdl", vector(200, 100, 30), NULL), vector(10, 0, 0), NULL, ACTIVATE_TRIGGER); }

void push_through() {
    ENTITY* mover = ent_create("cube.mdl", vector(100, 0, 30), NULL);
    mover.push = 10;
    c_move(mover, NULL, vector(450, 0, 0), IGNORE_PUSH);
}

// One at a time, a cube beside each of the five meets it: the five move into the cubes, or the cubes into the five.
void bump_five(int five_move) {
    int i;
    ENTITY* other;
    for (i = 0; i < 5 && !acted; i++) {
        other = ent_create("cube.mdl", vector(200 + i * 80, 100, 30), NULL);
        if (five_move) c_move(made[i], NULL, vector(0, 150, 0), 0);
        else c_move(other, NULL, vector(0, -150, 0), 0);
    }
}

void scan_five(long enable) {
    me = ent_create("cube.mdl", vector(0, 0, 30), NULL);
    me.emask |= enable;
    me.event = fires_on;
    c_scan(vector(0, 0, 30), vector(0, 0, 0), vector(360, 0, 1000), IGNORE_ME);
}

void drop() {
    ph_setgravity(vector(0, 0, -386));
    wait(1);
    int i;
    for (i = 0; i < 5; i++) phent_settype(made[i], PH_RIGID, PH_BOX);
}

// Made before the saves, which then hold as many materials as there are when they are loaded.
MATERIAL* materials[5];
void make_materials() {
    int i;
    for (i = 0; i < 5; i++) materials[i] = mtl_create();
}

MATERIAL* with_event(int i, long enable) {
    materials[i].event = fires_material;
    materials[i].flags |= enable;
    return materials[i];
}

void dress_five(long enable) {
    int i;
    for (i = 0; i < 5; i++) made[i].material = with_event(i, enable);
}

void five_materials() {
    int i;
    for (i = 0; i < 5; i++) with_event(i, ENABLE_VIEW);
}

// Made before the first level, so that their model stays when the level changes.
ENTITY* layer_entities[5];
void make_layer_entities() {
    int i;
    for (i = 0; i < 5; i++) {
        layer_entities[i] = ent_createlayer("cube.mdl", 0, 3 + i);
        vec_set(layer_entities[i].x, vector(200, -40 + i * 20, 0));
    }
}

void dress_layer_entities() {
    int i;
    for (i = 0; i < 5; i++) layer_entities[i].material = with_event(i, ENABLE_RENDER);
}

void bystander() {
    while (1) { wait(1); stale++; }
}

// Waits when the games are saved, and so is one of the tasks of the whole game.
void finish() {
    while (!acted) wait(1);
    wait(3);
    @AFTER@
    diag("\nwalked on");
    sys_exit(NULL);
}

void main() {
    make_layer_entities();
    make_materials();
    level_load("room.wmb");
    vec_set(camera.x, vector(0, 0, 30));
    vec_set(camera.pan, vector(0, 0, 0));
    wait(1);
    on_load = loaded;
    finish();
    game_save("walk", 1, SV_LEVEL | SV_SKY | SV_PANELS | SV_VIEWS | SV_PHYSICS);
    game_save("walk", 2, SV_ALL);
    bystander();
    @START@
    inkey(typed);
    while (1) { wait(1); stale++; }
}
)";

constexpr char kWdl[] = R"(
include <expect.wdl>;
var hits = 0;
var acted = 0;
var reloaded = 0;
var stale = 0;
string typed = "          ";
var i;
entity* made;
entity* other;

function loaded() {
    reloaded = 1;
    acted = 1;
}

function act() {
    if (reloaded == 1) { return; }
    acted = 1;
    @ACT@
}
function fires() {
    hits += 1;
    if (hits == 3) { act(); }
}
function fires_particle() {
    my.lifespan = 100;
    fires();
}
function fires_on() {
    if (event_type == event_frame || event_type == event_scan || event_type == event_impact) { fires(); }
}

function make_five(frames) {
    i = 0;
    while (i < 5) {
        made = ent_create("cube.mdl", vector(200 + i * 80, 0, 30), NULL);
        made.enable_frame = frames;
        made.event = fires_on;
        i += 1;
    }
}

function bump_five() {
    i = 0;
    while (i < 5 && acted == 0) {
        made = ent_create("cube.mdl", vector(200 + i * 80, 0, 30), NULL);
        made.enable_impact = on;
        made.event = fires_on;
        other = ent_create("cube.mdl", vector(200 + i * 80, 100, 30), NULL);
        c_move(other, nullvector, vector(0, -150, 0), 0);
        i += 1;
    }
}

function scan_five() { c_scan(vector(0, 0, 30), vector(0, 0, 0), vector(360, 0, 1000), 0); }

function bystander() {
    while (1) {
        wait(1);
        stale += 1;
    }
}

function finish() {
    while (acted == 0) { wait(1); }
    wait(3);
    @AFTER@
    diag("\nwalked on");
    sys_exit(NULL);
}

function main() {
    level_load("room.wmb");
    wait(1);
    on_load = loaded;
    finish();
    game_save("walk", 1, sv_level + sv_sky + sv_panels + sv_views + sv_physics);
    game_save("walk", 2, sv_all);
    bystander();
    @START@
    inkey(typed);
    while (1) {
        wait(1);
        stale += 1;
    }
}
)";

std::string Replaced(std::string text, std::string_view name, std::string_view by) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + by.size())) {
        text.replace(at, name.size(), by);
    }
    return text;
}

TEST(Walks, ACallbackThatChangesTheWorldEndsItsWalk) {
    for (const Walk& walk : kWalks) {
        for (const Act& act : kActs) {
            const bool wdl = walk.language == Language::kWdl;
            const std::string name = std::string(wdl ? "wdl_" : "") + walk.name + "_" + act.name;
            SCOPED_TRACE(name);
            const std::string_view after = act.leaves == Leaves::kLevel       ? walk.after_level
                                           : act.leaves == Leaves::kGame      ? walk.after_game
                                           : act.leaves == Leaves::kWholeGame ? kNoOtherTask
                                                                              : "";
            std::string script = Replaced(wdl ? kWdl : kQuill, "@START@", walk.start);
            script = Replaced(Replaced(script, "@ACT@", act.call), "@AFTER@", after);
            ScriptTest test(name + (wdl ? ".wdl" : ".c"), script);
            test.With("fixture room.wmb").With("fixture cube.mdl").With("timeout 40");
            if (walk.video) test.With("video");
            test.With(act.leaves == Leaves::kExit ? "log Normal exit" : "log walked on");
            test.Run();
        }
    }
}

}  // namespace
}  // namespace tesmar
