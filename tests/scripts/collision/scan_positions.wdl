// Scanning for the level's camera positions, which stand apart from its entities and lights, and for its paths.
//@ fixture rooms.wmb
include <expect.wdl>;

var path_found;

// In a particle's function `me` is the particle, which has no path to be put on.
function scan_for_paths(p) {
    path_found = c_scan(my.x, nullvector, vector(360, 0, 5000), scan_paths);
    my.lifespan = 0;
}

function keep(p) { my.lifespan = 100; }

function main() {
    level_load("rooms.wmb");
    wait(1);
    // The camera stands at (-256, 0, 128) in the west room.
    expect(c_scan(vector(-200, 0, 128), vector(0, 0, 0), vector(360, 0, 100), scan_pos), 56);
    expect_vec(target, vector(-256, 0, 128), 0.01);
    // Looking away from it, or not far enough, finds nothing.
    expect(c_scan(vector(-200, 0, 128), vector(0, 0, 0), vector(90, 0, 100), scan_pos), 0);
    expect(c_scan(vector(-200, 0, 128), vector(0, 0, 0), vector(360, 0, 50), scan_pos), 0);

    // The particles around the scanning one go on as they were.
    effect(keep, 20, vector(0, 0, 100), nullvector);
    effect(scan_for_paths, 1, vector(0, 0, 100), nullvector);
    effect(keep, 20, vector(0, 0, 100), nullvector);
    wait(3);
    expect_true(path_found > 0);
    sys_exit(NULL);
}
