// Removing a layer entity: its record waits for the next drawing of the layers and is freed there. A second removal,
// in the same frame or after the record has been freed, does nothing; one still waiting at the exit is freed with the
// layers.
//@ video
//@ fixture cube.mdl
#include "expect.h"

void main() {
    level_load(NULL);
    wait(1);
    ENTITY* twice = ent_createlayer("cube.mdl", 0, 1);
    ENTITY* last = ent_createlayer("cube.mdl", 0, 1);
    expect(ent_remove(twice), 1);
    expect(ent_remove(twice), 0);
    wait(2);
    expect(ent_remove(twice), 0);
    expect(ent_remove(last), 1);
    sys_exit(NULL);
}
