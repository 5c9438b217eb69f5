// A pointer that cannot be an address is refused as a null one is, and nothing is read or written through it; so is an
// entity that has been removed.
//@ fixture cube.mdl
//@ log W1501: Empty pointer in main
//@ log W1501: Empty pointer in main
//@ log W1501: Empty pointer in main
//@ log W1501: Empty pointer in main
//@ log W1501: Empty pointer in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
//@ box ok Error E1515: Invalid arguments in main
#include "expect.h"

ENTITY* door;
ENTITY* gone;
int hinge;
VECTOR out;

void main() {
    warn_level = 0;
    level_load(NULL);
    door = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    gone = ent_create("cube.mdl", vector(0, 50, 100), NULL);
    wait(1);
    phent_settype(door, PH_RIGID, PH_BOX);
    phent_settype(gone, PH_RIGID, PH_BOX);
    ent_remove(gone);
    hinge = phcon_add(PH_HINGE, door, NULL);
    expect_true(hinge > 0);
    VECTOR* bad = (VECTOR*)5;

    // Left out, a parameter vector counts as zero; a bad one stops the call.
    expect(phcon_setparams1(hinge, NULL, NULL, NULL), 1);
    expect(phcon_setparams1(hinge, bad, NULL, NULL), 0);
    expect(phcon_setparams2(hinge, NULL, bad, NULL), 0);
    expect(phcon_setmotor(hinge, NULL, NULL, bad), 0);
    expect(phcon_getposition(hinge, bad), 0);

    expect(phent_getvelocity(door, &out, bad), 0);
    expect(phent_getvelocity(door, bad, NULL), 0);
    expect(phent_getangvelocity(door, bad), 0);
    expect(phent_getvelocity(door, &out, NULL), 1);

    // Only a null second entity joins a body to the world.
    expect(phcon_add(PH_BALL, door, (ENTITY*)5), 0);
    expect(phcon_add(PH_BALL, door, gone), 0);
    expect_true(phcon_add(PH_BALL, door, NULL) > 0);
    sys_exit(NULL);
}
