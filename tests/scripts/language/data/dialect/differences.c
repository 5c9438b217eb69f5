// Where Quill, on purpose, does not do what C does. Scripts rely on each of these.
#include "check.h"

// Each expected value is the one that differs from C, so these checks have no GCC output to match.
// The counter records how often counted() runs: four calls in two conditions show that && and ||
// evaluate both sides.
int calls;
int counted(int result) { calls++; return result; }

// Cases are tested one after another, and a match does not run into the next case. For x = 1, case
// 1 adds 1, case 2 fails, counted(1) matches and adds 100, and default adds 1000: 1101. For x = 3
// the break in default comes before case 3 is tested.
int tests_in_order(int x) {
    int trail = 0;
    switch (x) {
        case 1: trail += 1;
        case 2: trail += 10;
        case counted(1): trail += 100;
        default: trail += 1000; break;
        case 3: trail += 10000;
    }
    return trail;
}

int remembered() {
    // The array is filled once and keeps its values: 1 + 2 = 3, then 3 + 2 = 5.
    int values[] = {1, 2};
    values[0] += values[1];
    return values[0];
}

int early() { return 1; }
int calls_early() { return early(); }
// The later definition also serves callers compiled before it, so calls_early() gives 2.
int early() { return 2; }

int replaced = 1;
int replaced = 2;
int copied = replaced;
int never_set;
never_set = 5;

void run() {
    int i = 1, j, grid[2][3], *p = grid;
    char c = 200;
    short s = -1;

    topic("expressions");
    j = i++; check(2, j);
    check(0, counted(0) && counted(1));
    check(1, counted(1) || counted(0));
    check(4, calls);
    // == and < rank alike and group from the left: (2 == 2) < 2 is 1.
    check(1, i == 2 < 2);
    // The factor is cut to 1 before it multiplies.
    i = 4; i *= 1.5; check(4, i);
    *p = 5; *p++; check(6, *p);
    // The difference of pointers counts bytes, two ints of four.
    check(8, (int)((p + 2) - p));
    grid[1][1] = 9; check(9, grid[4]);

    topic("types and literals");
    check(200, c);
    check(65535, s);
    check(10, 010);
    check(0, '\101');
    check(0, strcmp("\s", ";"));
    check(4, _sizeof(int8));
    check(8, _sizeof(long double));

    topic("statements");
    check(1101, tests_in_order(1));
    check(1010, tests_in_order(2));
    check(1000, tests_in_order(3));
    i = 0;
    while (i < 3, j = 0) i++;
    check(3, i);
    i = 0;
    // continue goes back to the start of the body without testing the condition, so i reaches 5.
    do { if (++i < 5) continue; } while (0);
    check(5, i);
    check(0, never_set);

    topic("declarations");
    check(3, remembered());
    check(5, remembered());
    check(2, calls_early());
    check(2, replaced);
    check(2, copied);
}
