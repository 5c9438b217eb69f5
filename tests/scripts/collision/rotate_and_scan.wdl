// Turning a long entity beside a wall, and scans that find entities around a point.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* beam;
entity* near;
entity* far;
entity* third;
var scanned;

function note_scan() {
    if (event_type == event_scan) { scanned += 1; }
}

function main() {
    level_load("room.wmb");
    wait(1);
    // 128 long along x, 32 wide, 2 units from the wall at y = 512.
    beam = ent_create("cube.mdl", vector(0, 494, 100), NULL);
    beam.scale_x = 4;
    c_updatehull(beam, 1);
    expect(beam.max_x, 64);
    // The hull comes back from the collision shape.
    beam.min_x = 0;
    beam.max_x = 0;
    beam.max_z = 0;
    expect(c_setminmax(beam), 1);
    expect(beam.min_x, -64);
    expect(beam.max_x, 64);
    expect(beam.max_z, 16);
    expect(c_rotate(beam, vector(90, 0, 0), 0), 0);
    expect(result, 0);
    expect(beam.pan, 0);
    expect(c_rotate(beam, vector(0, 0, 90), 0), 1);
    expect(beam.roll, 90);
    expect(c_rotate(beam, vector(0, 0, -90), 0), 1);
    // Turning by a whole turn tests nothing.
    expect(c_rotate(beam, vector(360, 0, 0), 0), 1);
    expect(beam.pan, 360);
    beam.pan = 0;
    beam.passable = on;
    expect(c_rotate(beam, vector(90, 0, 0), 0), 1);
    expect(beam.pan, 90);
    ent_remove(beam);

    near = ent_create("cube.mdl", vector(50, 0, 100), NULL);
    far = ent_create("cube.mdl", vector(-150, 0, 100), NULL);
    near.event = note_scan;
    far.event = note_scan;
    me = NULL;
    expect(c_scan(vector(0, 0, 100), vector(0, 0, 0), vector(360, 0, 200), 0), 50);
    expect_true(you == near);
    expect_vec(target, vector(50, 0, 100), 0.01);
    expect(scanned, 2);
    // TARGET is where the entity that the scan returns stands, whichever it found last.
    third = ent_create("cube.mdl", vector(0, 120, 100), NULL);
    far.x = 30;
    expect(c_scan(vector(0, 0, 100), vector(0, 0, 0), vector(360, 0, 200), 0), 30);
    expect_true(you == far);
    expect_vec(target, vector(30, 0, 100), 0.01);
    ent_remove(third);
    far.x = -150;
    // A cone of 90 degrees that looks the other way sees only the far one.
    expect(c_scan(vector(0, 0, 100), vector(180, 0, 0), vector(90, 0, 200), 0), 150);
    expect_true(you == far);
    // Out of range, nothing: 0, and you is cleared.
    expect(c_scan(vector(0, 0, 100), vector(0, 0, 0), vector(360, 0, 20), 0), 0);
    expect_true(you == NULL);
    // A point at (55, 55, 55) from the scanner lies within a range of 100.
    near.x = 55;
    near.y = 55;
    near.z = 155;
    expect_near(c_scan(vector(0, 0, 100), vector(0, 0, 0), vector(360, 0, 100), 0), 95.26, 0.01);

    // The older form scans from the position and angles that follow an object's x, and finds only entities that
    // ask for scans.
    near.x = 50;
    near.y = 0;
    near.z = 100;
    me = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    expect(scan_entity(me.x, vector(360, 0, 200)), 0);
    near.enable_scan = on;
    expect(scan_entity(me.x, vector(360, 0, 200)), 50);
    expect_true(you == near);
    me.pan = 180;
    expect(scan_entity(me.x, vector(90, 0, 200)), 0);

    // What fills a point, in the whole level or in one entity.
    expect(content(vector(50, 0, 100)), content_solid);
    expect_true(you == near);
    expect(ent_content(NULL, vector(50, 0, 100)), content_solid);
    expect(ent_content(near, vector(50, 0, 100)), content_solid);
    expect(ent_content(far, vector(50, 0, 100)), content_empty);
    near.passable = on;
    expect(ent_content(near, vector(50, 0, 100)), content_passable);
    expect(in_passable, 1);
    sys_exit(NULL);
}
