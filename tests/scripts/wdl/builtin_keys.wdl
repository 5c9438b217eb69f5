// The built-in script as a player meets it: the console, the statistics panel, the map and the free camera, all
// through keys; Esc ends the game.
//@ desktop
//@ video
//@ at 3 tap Tab
//@ at 5 type fps_max=30
//@ at 7 tap Enter
//@ at 10 tap F6
//@ at 12 tap Tab
//@ at 14 type fps_max=5
//@ at 16 tap Esc
//@ at 20 tap F11
//@ at 24 tap F11
//@ at 28 tap F11
//@ at 32 press Ctrl
//@ at 33 tap F11
//@ at 34 release Ctrl
//@ at 38 tap 0
//@ at 42 tap 0
//@ at 43 press Up
//@ at 53 release Up
//@ at 56 tap 0
//@ at 60 press Shift
//@ at 61 tap F11
//@ at 62 release Shift
//@ at 65 press Shift
//@ at 66 tap F11
//@ at 67 release Shift
//@ at 70 press Alt
//@ at 71 tap F11
//@ at 72 release Alt
//@ at 75 tap Esc
//@ size shot_0.jpg 800 600
//@ log Maximum Time
//@ log Normal exit
include <expect.wdl>;

// The waits count frames as the directives do, from 1.
function main() {
    while (total_frames + 1 < 5) { wait(1); }
    expect(_ctxt.visible, 1);
    expect(_ctxt.pos_y, screen_size.y - 10);
    while (total_frames + 1 < 9) { wait(1); }
    expect(fps_max, 30);
    expect(_ctxt.visible, 0);

    // Esc closes the console without running the line, and does not end the game while it is open.
    while (total_frames + 1 < 14) { wait(1); }
    expect(_ctxt.visible, 1);
    while (total_frames + 1 < 18) { wait(1); }
    expect(_ctxt.visible, 0);
    expect(fps_max, 30);

    while (total_frames + 1 < 22) { wait(1); }
    expect(_dbg_pan.visible, 1);
    expect(diag_mode, 1);
    expect_true(_dfps > 0);
    expect(_cang.pan, camera.pan % 360);
    while (total_frames + 1 < 26) { wait(1); }
    expect(d3d_lines, 1);
    while (total_frames + 1 < 30) { wait(1); }
    expect(_dbg_pan.visible + d3d_lines + diag_mode, 0);

    while (total_frames + 1 < 36) { wait(1); }
    expect(map_view.visible, 1);
    expect(map_view.z, camera.z + 10000);
    expect(_dbg_pan.visible, 0);

    while (total_frames + 1 < 40) { wait(1); }
    expect(_camera, 1);
    while (total_frames + 1 < 44) { wait(1); }
    expect(_camera, 2);
    expect(camera.genius, NULL);
    var start_x;
    start_x = camera.x;
    while (total_frames + 1 < 55) { wait(1); }
    expect_true(camera.x > start_x + 1);
    while (total_frames + 1 < 58) { wait(1); }
    expect(_camera, 0);

    // Shift+F11 freezes the entities and hands the mouse to the pointer, and gives it back.
    var old_mode;
    old_mode = mouse_mode;
    while (total_frames + 1 < 64) { wait(1); }
    expect(freeze_mode, 1);
    expect(mouse_mode, 2);
    while (total_frames + 1 < 69) { wait(1); }
    expect(freeze_mode, 0);
    expect(mouse_mode, old_mode);
}
