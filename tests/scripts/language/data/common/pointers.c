// Pointers, arrays and strings.
#include "check.h"

// These globals are read through pointers set up before run() starts, and run() then moves through
// the same arrays by arithmetic, by index and by address. Several checks depend on what earlier
// lines left in x, y, p and primes, so keep their order.
int primes[] = {2, 3, 5, 7, 11};
int counter = 40;
int* to_counter = &counter;
int* to_primes = primes;
int* to_third = &primes[2];
int* to_whole = (int*)&primes;
char* greeting = "a;b\t\"c\"";
double grid[3][4];
int cube[2][3][0x4];

void swap(int* a, int* b) {
    int kept = *a;
    *a = *b;
    *b = kept;
}

// end points one past the last element and is not read; equal pointers give 0.
int sum(int* first, int* end) {
    int total = 0;
    for (; first != end; first++) total += *first;
    return total;
}

// Insertion sort, in place and ascending: each item moves down while the one before it is larger.
// The inner loop goes on to 0 even when nothing more is swapped.
void sort(int* items, int count) {
    int i, j;
    for (i = 1; i < count; i++) {
        for (j = i; j > 0; j--) {
            if (items[j - 1] > items[j]) swap(&items[j - 1], items + j);
        }
    }
}

void run() {
    int x = 1, y = 2, i, j, k, *p = &x, **pp = &p;
    int items[6];
    char text[8];
    char* names[2];
    unsigned char index = 3;
    double* cell;

    topic("indirection");
    *p = 5; check(5, x);
    **pp += 2; check(7, x);
    (*p)++; check(8, x);
    ++*p; check(9, x);
    (*p) = 4; check(4, x);
    *pp = &y; check(2, *p);
    // The assignment through pp has turned p to y, so the next line sets y to 6 while x stays 4,
    // and swap makes 64.
    check(1, &*p == &y);
    check(6, *p = 6);
    swap(&x, &y); check(64, x * 10 + y);

    topic("initialised with addresses");
    check(40, *to_counter);
    check(3, to_primes[1]);
    check(5, *to_third);
    check(7, to_whole[3]);

    topic("pointer arithmetic");
    p = primes + 4; check(11, *p);
    p -= 2; check(5, *p);
    --p; check(3, *p);
    // p stands at primes + 1 here, so 2 + p is the fourth element, 7.
    check(7, *(2 + p));
    check(2, p[-1]);
    check(7, primes[index]);
    check(28, sum(primes, primes + 5));
    check(1, p < primes + 2);
    check(0, p == 0);
    check(0, !p);

    topic("arrays");
    for (i = 0; i < 6; i++) items[i] = (i * 5 + 3) % 7;
    sort(items, 6);
    p = (int*)&items;
    // The items 3, 1, 6, 4, 2, 0 are sorted by now; the last one, 6, becomes 16.
    p[5] += 10;
    for (i = 0; i < 6; i++) show(items[i]);
    for (i = 0; i < 3; i++) for (j = 0; j < 4; j++) grid[i][j] = i + j / 4.0;
    cell = &grid[1][0];
    // Five cells on from the start of row 1, with four cells a row, is grid[2][1] = 2 + 1 / 4.0.
    check(2.25, cell[5]);
    for (i = 0; i < 2; i++) for (j = 0; j < 3; j++) for (k = 0; k < 4; k++) cube[i][j][k] = i * 100 + j * 10 + k;
    check(123, cube[1][2][3]);
    check(2, cube[0][0][primes[0]]);

    topic("strings");
    check(7, strlen(greeting));
    check(';', greeting[1]);
    for (i = 0; i < 7; i++) text[i] = greeting[6 - i];
    // The loop copies the seven characters without the end mark, which strcmp and %s need.
    text[7] = 0;
    check(0, strcmp(text, "\"c\"\tb;a"));
    names[0] = "zero";
    names[1] = text;
    check('r', (names[0])[2]);
    fprintf(check_file, "%s %d %s\n", "literal", 5, names[1]);

    topic("sizes");
    check(20, _sizeof(primes));
    check(96, _sizeof(grid));
    check(8, _sizeof(*cell));
    check(1, _sizeof(text[0]));
    check(8, 2 * _sizeof(long));
    i = 0;
    // The operand of _sizeof is not evaluated, so i stays 0.
    check(4, _sizeof(items[++i]));
    check(0, i);
}
