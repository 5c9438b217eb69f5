// A red lamp above a lightmapped floor adds to the floor's red alone, on a level of meshes without a tree and on a
// level of faces, in the light pool and through the device's slots, near and with a range far beyond the level; and
// to the top of a map entity of faces or of meshes standing on the floor. Unlit, the floor of meshes and the floor of
// faces show the same lightmap alike.
//@ video
//@ fixture tinted.wmb
//@ fixture tinted_faces.wmb
//@ fixture gate.wmb
//@ fixture door.wmb
//@ fixture cube.mdl
//@ timeout 120
//@ log done
#include "expect.h"

// Each case: the level (0 meshes, 1 faces), patch, the lamp's range, and a map entity on the floor whose top is
// looked at (0 none: the floor itself, 1 of faces, 2 of meshes).
var cases[] = {
    0, 0, 500, 0,
    0, 8, 500, 0,
    0, 0, 2000000, 0,
    1, 0, 500, 0,
    1, 8, 2000000, 0,
    0, 0, 500, 1,
    0, 0, 500, 2,
    0, 8, 500, 2
};

BMAP* shot;
COLOR unlit_floor[2];
COLOR before, after;

// The colour at the pixel (x, y) of the screen that bmap_for_screen took at the end of the last frame.
void read_shot(COLOR* c, var x, var y) {
    var format = bmap_lock(shot, 0);
    pixel_to_vec(c, NULL, format, pixel_for_bmap(shot, x, y));
    bmap_unlock(shot);
}

void main() {
    wait(1);
    shot = bmap_createblack(800, 600, 32);
    int i;
    for (i = 0; i < 8; i++) {
        var* c = &cases[i * 4];
        patch = c[1];
        if (c[0] == 0) level_load("tinted.wmb"); else level_load("tinted_faces.wmb");
        wait(2);
        vec_set(camera.x, vector(-60, 0, 110));
        camera.pan = 0;
        camera.tilt = -90;
        ent_create("cube.mdl", vector(-60, 60, 20), NULL);
        // The middle of a light square of the floor's checker, 40 units from the lamp.
        var x = 500, y = 225;
        if (c[3] != 0) {
            ENTITY* piece = NULL;
            if (c[3] == 1) piece = ent_create("gate.wmb", vector(-60, -30, -16), NULL);
            else piece = ent_create("door.wmb", vector(-60, -30, -16), NULL);
            piece.pan = 90;
            x = 528;
            y = 300;
        }
        wait(3);
        bmap_for_screen(shot, 0, 0);
        wait(2);
        read_shot(&before, x, y);
        if (i == 0 || i == 3) vec_set(&unlit_floor[i / 3], &before);
        ENTITY* lamp = ent_create(NULL, vector(-60, 0, 24), NULL);
        lamp.red = 255;
        lamp.green = 0;
        lamp.blue = 0;
        lamp.lightrange = c[2];
        wait(3);
        bmap_for_screen(shot, 0, 0);
        wait(2);
        read_shot(&after, x, y);
        if (i == 0) file_for_screen("meshes.png", -1);
        if (i == 3) file_for_screen("faces.png", -1);
        if (i == 5) file_for_screen("gate.png", -1);
        if (i == 6) file_for_screen("door.png", -1);
        diag_var("\ncase %.0f:", i);
        diag_var(" %.0f", before.red);
        diag_var(" %.0f", before.green);
        diag_var(" %.0f ->", before.blue);
        diag_var(" %.0f", after.red);
        diag_var(" %.0f", after.green);
        diag_var(" %.0f", after.blue);
        expect_true(after.red > before.red + 30);
        expect_near(after.green, before.green, 6);
        expect_near(after.blue, before.blue, 6);
        wait(1);
    }
    // The lightmap of red 16, green 32 and blue 48, with the surface's ambient 10 added, doubles a texture of red 192,
    // green 128 and blue 64.
    expect_vec((VECTOR*)&unlit_floor[0], vector(29, 42, 39), 4);
    expect_vec((VECTOR*)&unlit_floor[1], (VECTOR*)&unlit_floor[0], 4);
    diag("\ndone");
    wait(1);
    sys_exit(NULL);
}
