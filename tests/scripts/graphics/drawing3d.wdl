// Lines, boxes and points in the level: the calls that a script makes in each frame, and a box without corners.
//@ video
//@ fixture room.wmb
//@ box ok Empty pointer in main
include <expect.wdl>;

var yellow[3] = 0, 255, 255;

function main() {
    expect(draw_box3d(NULL, NULL, yellow, 100), 0);
    level_load("room.wmb");
    wait(1);
    expect(draw_box3d(vector(100, -30, -30), vector(140, 30, 30), yellow, 100), 1);
    expect(draw_line3d(vector(100, 0, 0), NULL, 50), 1);
    expect(draw_line3d(vector(100, 10, 0), yellow, 50), 1);
    expect(draw_point3d(vector(100, 0, 0), yellow, 100, 4), 1);
    expect(draw_point3d(vector(100, 0, 0), NULL, 100, 4), 0);
    wait(1);
    sys_exit(NULL);
}
