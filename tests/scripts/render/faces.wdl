// The same two rooms built of faces and of meshes look alike: checkered blue walls over a grey floor, lit by their
// lightmaps alone.
//@ video
//@ fixture face_rooms.wmb
//@ fixture rooms.wmb
//@ area faces.png 300 100 200 100 some 64 96 224 16
//@ area faces.png 300 100 200 100 some 48 72 176 16
//@ area faces.png 300 540 200 40 some 160 160 160 16
//@ area meshes.png 300 100 200 100 some 64 96 224 16
//@ area meshes.png 300 540 200 40 some 160 160 160 16
//@ log done
include <expect.wdl>;

function look() {
    vec_set(camera.x, vector(-40, 0, 128));
    vec_set(camera.pan, vector(180, 0, 0));
}

function main() {
    level_load("face_rooms.wmb");
    wait(1);
    look();
    wait(3);
    expect_true(num_vismappolys > 0);
    file_for_screen("faces.png", -1);
    wait(2);
    level_load("rooms.wmb");
    wait(1);
    look();
    wait(3);
    file_for_screen("meshes.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
