// phent_setwater turns a terrain into the same water surface as phent_settype with PH_WAVE, once.
//@ fixture pond.hmp
//@ fixture cube.mdl
//@ box ok Malfunction W1600: Entity not a physics object in main
#include "expect.h"

ENTITY* pond;
ENTITY* box;
VECTOR centre;

void main() {
    fps_max = 64;
    fps_lock = 1;
    wait(1);
    terrain_chunk = 0;
    level_load(NULL);
    pond = ent_create("pond.hmp", vector(0, 0, 0), NULL);
    box = ent_create("cube.mdl", vector(0, 0, 200), NULL);
    wait(1);
    expect(phent_setwater(box), 0);
    expect(phent_setwater(pond), 1);
    expect(ph_num_bodies, 0);
    // A second call finds a body there already.
    expect(phent_setwater(pond), 0);

    phent_setdamping(pond, 100, 0);
    expect(phent_addforceglobal(pond, vector(0, 0, 5), vector(0, 0, 0)), 1);
    wait(1);
    vec_for_vertex(centre, pond, 145);
    expect_near(centre.z, 10, 0.01);

    // Made an ordinary entity again, the terrain can become water once more.
    expect(phent_settype(pond, 0, 0), 1);
    expect(phent_setwater(pond), 1);
    sys_exit(NULL);
}
