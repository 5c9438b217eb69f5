// Scanning for the level's camera positions, which stand apart from its entities and lights.
//@ fixture rooms.wmb
include <expect.wdl>;

function main() {
    level_load("rooms.wmb");
    wait(1);
    // The camera stands at (-256, 0, 128) in the west room.
    expect(c_scan(vector(-200, 0, 128), vector(0, 0, 0), vector(360, 0, 100), scan_pos), 56);
    expect_vec(target, vector(-256, 0, 128), 0.01);
    // Looking away from it, or not far enough, finds nothing.
    expect(c_scan(vector(-200, 0, 128), vector(0, 0, 0), vector(90, 0, 100), scan_pos), 0);
    expect(c_scan(vector(-200, 0, 128), vector(0, 0, 0), vector(360, 0, 50), scan_pos), 0);
    sys_exit(NULL);
}
