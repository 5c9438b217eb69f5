// Lines, boxes and points in the level: the calls that a script makes in each frame, shown in that frame and gone
// in the next, and a box without corners. A screenshot holds the frame drawn last, so the one asked for in the frame
// after the calls shows them.
//@ video
//@ fixture room.wmb
//@ box ok Empty pointer in main
//@ pixel shown.png 400 308 250 250 0
//@ area shown.png 290 290 30 20 some 255 255 0
//@ pixel before.png 400 308 0 0 128
//@ area before.png 290 290 30 20 none 255 255 0
//@ pixel gone.png 400 308 0 0 128
//@ area gone.png 290 290 30 20 none 255 255 0
include <expect.wdl>;

var yellow[3] = 0, 255, 255;

function main() {
    expect(draw_box3d(NULL, NULL, yellow, 100), 0);
    level_load("room.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 0));
    vec_set(camera.pan, nullvector);
    wait(1);
    // The box and the point lie 200 ahead, in the middle of the screen.
    expect(draw_box3d(vector(-200, -30, -30), vector(-160, 30, 30), yellow, 100), 1);
    expect(draw_line3d(vector(-200, 0, 0), NULL, 50), 1);
    expect(draw_line3d(vector(-200, 10, 0), yellow, 50), 1);
    expect(draw_point3d(vector(-200, 0, 0), yellow, 100, 4), 1);
    expect(draw_point3d(vector(-200, 0, 0), NULL, 100, 4), 0);
    expect(num_particles, 14);
    file_for_screen("before.png", -1);
    wait(1);
    file_for_screen("shown.png", -1);
    wait(1);
    expect(num_particles, 0);
    file_for_screen("gone.png", -1);
    wait(1);
    sys_exit(NULL);
}
