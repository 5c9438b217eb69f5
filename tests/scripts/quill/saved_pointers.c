// A pointer inside a saved array or structure keeps the value that the loading run gave it, as a pointer global does:
// the saving run's addresses mean nothing in another process. The numbers beside the pointers come back.
//@ fixture room.wmb
//@ fixture cube.mdl
//@ write first_run.txt yes
//@ log game written
//@ again
//@ delete first_run.txt
//@ log loaded
#include "expect.h"

typedef struct {
    var count;
    char* notes;
    var weight;
} ITEM;

typedef struct {
    ITEM inner;
    ENTITY* owner;
    var rank;
} HOLDER;

char* pages[3];
ENTITY* ents[3];
var marks[3];
ITEM item;
HOLDER holder;
char* here = "here";

void main() {
    level_load("room.wmb");
    wait(1);
    if (file_load("first_run.txt", NULL, NULL) != NULL) {
        pages[0] = sys_malloc(16);
        pages[1] = "saved";
        ents[0] = ent_create("cube.mdl", NULL, NULL);
        marks[0] = 7;
        item.count = 3;
        item.notes = sys_malloc(32);
        item.weight = 5;
        holder.inner.notes = pages[1];
        holder.owner = ents[0];
        holder.rank = 9;
        game_save("pointers", 1, SV_VARS);
        diag("\ngame written");
        sys_exit(NULL);
        return;
    }
    pages[1] = here;
    ents[0] = ent_create("cube.mdl", NULL, NULL);
    ents[1] = ents[0];
    holder.owner = ents[0];
    expect(game_load("pointers", 1), 1);
    expect_true(pages[0] == NULL);
    expect_true(pages[1] == here);
    expect_true(ents[0] == ents[1]);
    expect_true(ents[2] == NULL);
    expect(marks[0], 7);
    expect(item.count, 3);
    expect_true(item.notes == NULL);
    expect(item.weight, 5);
    expect_true(holder.inner.notes == NULL);
    expect_true(holder.owner == ents[0]);
    expect(holder.rank, 9);
    diag("\nloaded");
    sys_exit(NULL);
}
