// A mesh lent by one entity and handed to others through ent_setmesh: each holder keeps it until it lets go itself.
//@ video
//@ fixture cube.mdl
//@ fixture arm.mdl
//@ log done
#include "expect.h"

void main() {
    level_load("");
    wait(2);
    ENTITY* owner = ent_create("arm.mdl", vector(200, 0, 0), NULL);
    ENTITY* first = ent_create("cube.mdl", vector(200, 50, 0), NULL);
    ENTITY* second = ent_create("cube.mdl", vector(200, -50, 0), NULL);
    void* mesh = ent_getmesh(owner, 0, 0);
    expect(ent_setmesh(first, mesh, 0, 0), 1);
    expect(ent_setmesh(second, ent_getmesh(first, 0, 0), 0, 0), 1);
    expect(ent_vertices(second), ent_vertices(owner));

    // The owner's model lets its meshes go; the others draw theirs and then let go at the close.
    ent_purge(owner);
    ent_remove(owner);
    wait(3);
    expect_true(ent_getmesh(first, 0, 0) == mesh);
    expect(ent_setmesh(first, mesh, 0, 0), 1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
