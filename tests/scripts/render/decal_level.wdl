// A red decal laid onto the floor mesh of a level, with no entity, seen from above; the polygons of a level without
// meshes carry none.
//@ video
//@ fixture room.wmb
//@ fixture face_rooms.wmb
//@ area shot.png 370 270 60 60 all 255 0 0 100
//@ area shot.png 100 100 100 100 none 255 0 0 100
//@ log done
include <expect.wdl>;

bmap* red;
var decal;

function main() {
    level_load("room.wmb");
    wait(1);
    vec_set(camera.x, vector(0, 0, 200));
    vec_set(camera.pan, vector(0, -90, 0));
    red = bmap_createblack(16, 16, 24);
    bmap_fill(red, vector(0, 0, 255), 100);
    expect_true(c_trace(vector(0, 0, 100), vector(0, 0, -10), 0) > 0);
    decal = ent_decal(NULL, red, 100, 0);
    expect_true(decal != NULL);
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);

    level_load("face_rooms.wmb");
    wait(1);
    expect_true(c_trace(vector(-200, 0, 100), vector(-200, 0, -10), 0) > 0);
    expect(ent_decal(NULL, NULL, 100, 0), NULL);
    diag("\ndone");
    sys_exit(NULL);
}
