// Presses that begin and end between two input updates, as sys_message makes them and as a short tap at a low frame
// rate does: each counts as one press, also in a burst of several in one frame, at 60 and at 10 frames a second.
#include <gtest/gtest.h>

#include <string>

#include "scripts/harness/script_test.h"

namespace tesmar {
namespace {

// The panel's elements lie well inside the window, whatever its frame takes of the coordinates that sys_message uses.
constexpr char kScript[] = R"(
#include "expect.h"
BMAP* block = "#120x120x32";
BMAP* knob = "#20x120x32";
var w_presses = 0, a_presses = 0, b_presses = 0, left_presses = 0, on_clicks = 0;
var button_clicks = 0, toggle_clicks = 0, left_seen = 0, slider_value = 0;

void count_w() { w_presses++; }
void count_a() { a_presses++; }
void count_b() { b_presses++; }
void count_left() { left_presses++; }
void count_click() { on_clicks++; }
void button_clicked() { button_clicks++; }
void toggle_clicked() { toggle_clicks++; }

PANEL* board = {
    button(40, 60, block, block, block, button_clicked, NULL, NULL);
    button_toggle(200, 60, block, block, block, block, toggle_clicked, NULL, NULL);
    hslider(360, 60, 200, knob, 0, 100, slider_value);
    flags = SHOW;
}

// Counts the updates in which the left button reads down.
void watch_left() {
    while (1) {
        if (mouse_left) left_seen++;
        wait(1);
    }
}

// A function that waits lets its caller run on, so these are macros. A burst may take an update a press. On a busy
// machine the messages of sys_message may reach the window some frames late, so each section waits for what it
// expects, up to a bound, and then a few frames more in which nothing else may come. The system's pointer does not
// always follow a simulated move, and a click without a place then lands where the pointer stayed, so every click
// gives its place. Each section first clicks once and waits until that press is in; that click is not counted.
int tries, lefts_at_move;
#define WAIT_FOR(done) for (tries = 0; tries < 100 && !(done); tries++) wait(1); expect_true(done); wait(4)
#define MOVE_TO(place) lefts_at_move = left_presses; sys_message(place); WAIT_FOR(left_presses > lefts_at_move)

var clicks_before, lefts_before, seen_before, buttons_before, toggles_before;
#define NOTE_COUNTS clicks_before = on_clicks; lefts_before = left_presses; seen_before = left_seen; buttons_before = button_clicks; toggles_before = toggle_clicks

void main() {
    fps_max = FPS;
    mouse_mode = 4;
    enable_mouse = 1;
    on_w = count_w;
    on_a = count_a;
    on_b = count_b;
    on_mouse_left = count_left;
    on_click = count_click;
    watch_left();
    wait(3);

    sys_message("wwww");
    WAIT_FOR(w_presses >= 4);
    expect(w_presses, 4);
    // key_lastpressed is the key of the latest press that the last update took: b, then a.
    sys_message("abab");
    WAIT_FOR(a_presses >= 2 && b_presses >= 2);
    expect(a_presses, 2);
    expect(b_presses, 2);
    expect(key_lastpressed, 48);
    sys_message("abba");
    WAIT_FOR(a_presses >= 4 && b_presses >= 4);
    expect(a_presses, 4);
    expect(b_presses, 4);
    expect(key_lastpressed, 30);
    sys_message("w");
    sys_message("w");
    WAIT_FOR(w_presses >= 6);
    expect(w_presses, 6);
    expect(key_lastpressed, 17);

    // Below the elements, on the panel: on_click. A click reads down for one update, two for two.
    MOVE_TO("[Click 100 330]");
    NOTE_COUNTS;
    sys_message("[Click 100 330]");
    WAIT_FOR(on_clicks - clicks_before >= 1 && left_seen - seen_before >= 1 && mouse_left == 0);
    expect(on_clicks - clicks_before, 1);
    expect(left_presses - lefts_before, 1);
    expect(left_seen - seen_before, 1);
    expect(mouse_left, 0);
    sys_message("[Click 100 330][Click 100 330]");
    WAIT_FOR(on_clicks - clicks_before >= 3 && left_seen - seen_before >= 3 && mouse_left == 0);
    expect(on_clicks - clicks_before, 3);
    expect(left_presses - lefts_before, 3);
    expect(left_seen - seen_before, 3);

    MOVE_TO("[Click 100 150]");
    NOTE_COUNTS;
    sys_message("[Click 100 150]");
    WAIT_FOR(button_clicks - buttons_before >= 1);
    expect(button_clicks - buttons_before, 1);
    sys_message("[Click 100 150][Click 100 150]");
    WAIT_FOR(button_clicks - buttons_before >= 3 && left_presses - lefts_before >= 3);
    expect(button_clicks - buttons_before, 3);
    expect(left_presses - lefts_before, 3);
    expect(on_clicks, clicks_before);

    MOVE_TO("[Click 260 150]");
    NOTE_COUNTS;
    var state_before = button_state(board, 2, -1);
    sys_message("[Click 260 150]");
    WAIT_FOR(toggle_clicks - toggles_before >= 1);
    expect(toggle_clicks - toggles_before, 1);
    expect(button_state(board, 2, -1), 1 - state_before);
    sys_message("[Click 260 150][Click 260 150]");
    WAIT_FOR(toggle_clicks - toggles_before >= 3);
    expect(toggle_clicks - toggles_before, 3);
    expect(button_state(board, 2, -1), 1 - state_before);

    MOVE_TO("[Click 470 150]");
    slider_value = 0;
    NOTE_COUNTS;
    sys_message("[Click 470 150]");
    WAIT_FOR(slider_value > 10 && left_presses - lefts_before >= 1);
    expect_true(slider_value > 10);
    expect(left_presses - lefts_before, 1);
    expect(on_clicks, clicks_before);
    diag("\npresses counted");
    sys_exit(NULL);
}
)";

// Runs the script at 60 and at 10 frames a second, each time through a harness object of its own.
// In the script, event functions count presses, a loop counts the updates in which the left button
// reads down, and main sends bursts and compares the counts. WAIT_FOR ends once a count reaches
// its goal, and its >= lets a surplus press through; the four further frames and the exact expect
// after them catch it. The click sections compare with the values of NOTE_COUNTS, since the click
// in MOVE_TO has already raised the counters.
TEST(ShortPresses, EachPressCountsAtAnyFrameRate) {
    // A frame lasts about 17 ms at 60 and 100 ms at 10, so in the second pass a burst such as wwww
    // is far likelier to fall whole between two updates. Key states sampled once a frame would
    // lose presses there.
    for (const char* fps : {"60", "10"}) {
        // Adds the rate to the message of a failure in the loop body, which would not otherwise
        // tell the two runs apart.
        SCOPED_TRACE(fps);
        std::string script = kScript;
        // The marker stands once in the script, in fps_max = FPS; the search is case-sensitive, so
        // fps_max is no match. In the second pass the line becomes fps_max = 10. Each pass needs
        // its fresh copy of kScript: with the marker already overwritten, find returns npos and
        // replace throws std::out_of_range.
        script.replace(script.find("FPS"), 3, fps);
        // The scripts are named presses_60.c and presses_10.c, so the two runs do not share a
        // name.
        ScriptTest test(std::string("presses_") + fps + ".c", script);
        // The log text comes from the diag just before sys_exit, so it shows that main got to its
        // end. Mind the slow pass when adding sections: main goes through fifteen WAIT_FOR, whose
        // closing wait(4) alone take 60 frames, about six seconds at 10 frames a second, and a
        // condition that stays false adds 100 frames more.
        test.With("desktop").With("video").With("timeout 60").With("log presses counted");
        test.Run();
    }
}

}  // namespace
}  // namespace tesmar
