// A callback in the middle of a walk over engine records loads a level, loads a game or asks for the exit. The walk
// ends there, or goes on over records that still stand, and the frames after it run as before.
#include <gtest/gtest.h>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

struct Walk {
    const char* name;
    const char* start;       ///< begins the walk's records; `fires` is the callback, called by each record
    const char* after_game;  ///< holds once a game is loaded and three frames have run
};

struct Act {
    const char* name;
    const char* call;
    const char* after;  ///< holds once the act is done and three frames have run; empty for an exit
};

// Five records, whose third callback acts. The entities stand where the level has nothing else. The saved game holds
// the level as it was before the walk began, so that no entity of the walk comes back; particles are no part of it,
// and live on.
const Walk kWalks[] = {
    {"particle", "effect(fires_particle, 5, vector(0, 0, 50), vector(0, 0, 0));", "expect_true(hits > 5);"},
    {"entity_frame", "make_five(ENABLE_FRAME, fires_on);", "expect(hits, 3);"},
    {"trigger", "make_five(ENABLE_TRIGGER, fires_on); move_past();", "expect(hits, 3);"},
    {"contact", "make_five(ENABLE_BLOCK, fires_on); drop();", "expect(hits, 3);"},
};

// A level change leaves no record to call again.
const Act kActs[] = {
    {"level_load", "level_load(\"room.wmb\");", "expect(hits, 3);"},
    {"game_load", "game_load(\"walk\", 1);", nullptr},
    {"sys_exit", "sys_exit(NULL);", ""},
};

constexpr char kScript[] = R"(
#include "expect.h"
int hits = 0;
int acted = 0;
ENTITY* made[5];

void act() { acted = 1; @ACT@ }
void fires() { hits++; if (hits == 3) act(); }
void fires_particle(PARTICLE* p) { p.lifespan = 100; fires(); }
void fires_on() { if (event_type == EVENT_FRAME || event_type == EVENT_TRIGGER || event_type == EVENT_BLOCK) fires(); }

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

void drop() {
    ph_setgravity(vector(0, 0, -386));
    wait(1);
    int i;
    for (i = 0; i < 5; i++) phent_settype(made[i], PH_RIGID, PH_BOX);
}

void main() {
    level_load("room.wmb");
    wait(1);
    game_save("walk", 1, SV_LEVEL);
    @START@
    while (!acted) wait(1);
    wait(3);
    @AFTER@
    diag("\nwalked on");
    sys_exit(NULL);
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
            SCOPED_TRACE(std::string(walk.name) + " " + act.name);
            std::string script = Replaced(kScript, "@START@", walk.start);
            const std::string_view after = act.after ? act.after : walk.after_game;
            script = Replaced(Replaced(script, "@ACT@", act.call), "@AFTER@", after);
            ScriptTest test(std::string(walk.name) + "_" + act.name + ".c", script);
            test.With("fixture room.wmb").With("fixture cube.mdl").With("timeout 40");
            test.With(after.empty() ? "log Normal exit" : "log walked on");
            test.Run();
        }
    }
}

}  // namespace
}  // namespace tesmar
