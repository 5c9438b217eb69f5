// wait suspends the function that calls it and no other, and all of its frame comes back, even one of over 64 KB.
#include "expect.h"

typedef struct { char tag; double weight; var cells[3]; } ITEM;

char trail[64];
int finished = 0;

void note(char* step) { strcat(trail, step); }

void scribble(int depth) {
    char junk[9000];
    memset(junk, 0x55, 9000);
    if (depth > 0) scribble(depth - 1);
}

void keeper(int id, double factor, char* name) {
    ITEM item;
    int big[20000];
    float sum = 0;
    int i;
    item.tag = name[0];
    item.weight = factor;
    big[0] = id;
    big[19999] = -id;
    for (i = 0; i < 3; i++) {
        var* cell = item.cells;
        cell[i] = id + 0.25;
        wait(1);
        sum += factor;
    }
    expect(item.tag, name[0]);
    expect(item.weight, id * 1.5);
    expect(sum, id * 4.5);
    expect(big[0] - big[19999], 2 * id);
    var* cells = item.cells;
    expect(cells[2], id + 0.25);
    finished++;
}

int inner() {
    note("i");
    wait(2);
    note("I");
    return 7;
}

void outer() {
    note("o");
    expect(inner(), 0);
    wait(1);
    note("O");
}

double __stdcall floating(double a, int b) {
    wait(1);
    finished += b;
    return a;
}

void main() {
    int i;
    outer();
    note("m");
    keeper(1, 1.5, "a");
    keeper(2, 3.0, "b");

    // Each of these returns twice, at its wait and at its end, and neither may leave anything on the x87 stack.
    for (i = 0; i < 10; i++) expect(floating(2.5, 10), 0);

    for (i = 0; i < 4; i++) {
        scribble(5);
        wait(0);
    }
    expect_str(trail, "oimOI");
    expect(finished, 102);

    // Large counts are frames too, not strings to type into.
    var start = total_frames;
    fps_max = 0;
    wait(1001);
    expect(total_frames - start, 1001);

    fps_max = 100;
    var ticks = total_ticks;
    wait(-0.5);
    expect_true(total_ticks - ticks >= 6);
    sys_exit(NULL);
}
