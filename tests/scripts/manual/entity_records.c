// A removed entity's record comes back at the next frame: spread over frames, creating and removing never runs out,
// and in one frame it does, with malfunction 1340.
//@ fixture cube.mdl
//@ log spread over frames, 0 failed
//@ log W1340: Not enough entities reserved
#include "expect.h"

int churn(int count) {
    int i, failed = 0;
    for (i = 0; i < count; i++) {
        ENTITY* e = ent_create("cube.mdl", NULL, NULL);
        if (e == NULL) failed++;
        ent_remove(e);
    }
    return failed;
}

void main() {
    warn_level = 0;
    level_load(NULL);
    wait(1);
    int i, failed = 0;
    for (i = 0; i < 30; i++) {
        failed += churn(100);
        wait(1);
    }
    diag_var("\nspread over frames, %.0f failed", failed);
    expect(num_entities, 0);
    expect_true(churn(3000) > 0);
    sys_exit(NULL);
}
