// A terrain becomes water: a push at a grid point lifts it and its four neighbours, and the surface settles flat.
//@ fixture pond.hmp
include <expect.wdl>;

entity* pond;
var centre[3];
var side[3];

function main() {
    fps_max = 64;
    fps_lock = 1;
    PH_FPS_MAX_LOCK = 64;
    wait(1);
    TERRAIN_CHUNK = 0;
    level_load(NULL);
    pond = ent_create("pond.hmp", vector(0, 0, 0), NULL);
    // A terrain gets its shape when its action has waited once.
    wait(1);
    expect(phent_settype(pond, PH_WAVE, 0), 1);
    expect(ph_num_bodies, 0);
    phent_setdamping(pond, 100, 0);

    // Vertex 145 is the middle of the 17 × 17 grid, 146 its neighbour.
    expect(phent_addforceglobal(pond, vector(0, 0, 5), vector(0, 0, 0)), 1);
    wait(1);
    vec_for_vertex(centre, pond, 145);
    vec_for_vertex(side, pond, 146);
    expect_near(centre.z, 10, 0.01);
    expect_near(side.z, 7.5, 0.01);
    expect(ph_num_bodies, 1);

    wait(400);
    vec_for_vertex(centre, pond, 145);
    vec_for_vertex(side, pond, 146);
    expect(centre.z, 0);
    expect(side.z, 0);

    // An obstruction of full strength holds its point at 0 while waves run past it; a negative strength takes every
    // obstruction away.
    phent_setdamping(pond, 100, 50);
    expect(phent_addobstruction(pond, 2, vector(10, 0, 0)), 1);
    phent_addforceglobal(pond, vector(0, 0, 5), vector(0, 0, 0));
    wait(1);
    vec_for_vertex(centre, pond, 145);
    vec_for_vertex(side, pond, 146);
    expect_near(centre.z, 10, 0.01);
    expect(side.z, 0);
    wait(4);
    vec_for_vertex(side, pond, 146);
    expect(side.z, 0);
    expect(phent_addobstruction(pond, -1, vector(0, 0, 0)), 1);
    wait(2);
    vec_for_vertex(side, pond, 146);
    expect_true(side.z != 0);
    sys_exit(NULL);
}
