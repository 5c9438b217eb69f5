// A decal laid where four chunks of a terrain meet covers all four of them, seen from above.
//@ video
//@ fixture pond.hmp
//@ area shot.png 300 200 90 90 all 200 200 200 16
//@ area shot.png 410 200 90 90 all 200 200 200 16
//@ area shot.png 300 310 90 90 all 200 200 200 16
//@ area shot.png 410 310 90 90 all 200 200 200 16
//@ area shot.png 140 40 140 140 none 200 200 200 60
//@ log done
include <expect.wdl>;

entity* pond;
var decal;
var found;
var chunk;

function main() {
    level_load(NULL);
    wait(1);
    vec_set(camera.x, vector(0, 0, 200));
    vec_set(camera.pan, vector(0, -90, 0));
    terrain_chunk = 8;
    pond = ent_create("pond.hmp", vector(0, 0, 0), NULL);
    wait(1);
    expect_true(c_trace(vector(0, 0, 50), vector(0, 0, -50), 0) > 0);
    decal = ent_decal(pond, NULL, 60, 0);
    expect_true(decal != NULL);
    // It hangs on the one chunk that the trace hit.
    chunk = 0;
    while (chunk < 64) {
        if (ent_getdecal(pond, chunk, 1) == decal) { found += 1; }
        chunk += 1;
    }
    expect(found, 1);
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
