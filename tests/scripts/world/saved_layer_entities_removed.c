// A layer entity that was made and removed after a save leaves the game with the objects it saved, so the save loads;
// one removed in the frame of the save is not in it. Without a device, too, where no layer is drawn.
//@ fixture cube.mdl
//@ log done
#include "expect.h"

var score = 5;

void main() {
    level_load(NULL);
    wait(2);
    expect(game_save("layers", 1, SV_ALL), 1);
    ENTITY* sky = ent_createlayer("cube.mdl", SKY, 2);
    ENTITY* flat = ent_createlayer("cube.mdl", 0, 3);
    wait(1);
    ptr_remove(sky);
    ptr_remove(flat);
    wait(2);
    score = 9;
    expect(game_load("layers", 1), 1);
    expect(score, 5);

    flat = ent_createlayer("cube.mdl", 0, 3);
    wait(1);
    ptr_remove(flat);
    expect(game_save("layers", 2, SV_ALL), 1);
    wait(2);
    score = 9;
    expect(game_load("layers", 2), 1);
    expect(score, 5);
    diag("\ndone");
    sys_exit(NULL);
}
