// The fixed type: 22 integer bits and 10 fraction bits, ranking between long and float.
#include "check.h"

// A fixed holds its value times 1024, and raw() shows that number, so the checks can tell cutting
// from rounding. The later checks follow the type through mixed arithmetic, conversions and bit
// operations.
fixed whole = 3;
// 0.9999 x 1024 is 1023.9, cut to 1023.
fixed cut = 0.9999;
fixed steps[] = {1, -2.5, 0x10};

// The cast through void* keeps the bits; a direct cast to int would convert the value.
int raw(fixed x) { return (int)(void*)x; }
// Parameters without a type are fixed.
fixed untyped(a, b) { return a * b; }

void run() {
    fixed a = 1.5, b = -2.25, c, third = 1;
    char letter = 'a';
    int i = 7;
    float f = 0.5;

    topic("arithmetic");
    check(-0.75, a + b);
    check(3.75, a - b);
    check(-3.375, a * b);
    check(-1.5, b / a);
    check(-0.75, b % a);
    check(2.25, -b);
    // 1024 / 3 is cut to 341.
    third /= 3; check(341, raw(third));
    c = a; c++; check(2.5, c);
    c -= 0.25; --c; check(1.25, c);
    check(0.75, untyped(1.5, 0.5));

    topic("rank");
    check(10.5, i * a);
    check(0.75, a * f);
    check(1, a > 1);
    check(98.5, letter + a);

    topic("conversions");
    i = a; check(1, i);
    // Goes down to -3, not towards zero as a float does.
    i = b; check(-3, i);
    c = 0.9999; check(1023, raw(c));
    check(1023, raw(cut));
    check(3072, raw(whole));
    check(14.5, steps[0] + steps[1] + steps[2]);
    check(-2.5, steps[a]);
    check(97 * 1024, raw(letter));
    letter = a; check(1, letter);
    c = (void*)512; check(0.5, c);

    topic("bits and logic");
    c = 6.5;
    check(2, c & 3);
    check(7, c | 1);
    // The raw 6656 of 6.5 is shifted to 13312, which is 13; shifting a whole 6 would give 12. The
    // right shift makes 3.25, checked as 3.
    check(13, c << 1);
    check(3, c >> 1);
    c <<= 1; check(13, c);
    c = 0.25;
    check(1, c && a);
    check(0, !c);
    i = 0;
    if (c) i = 1;
    check(1, i);
    switch (whole) { case 2: i = 20; break; case 3: i = 30; break; }
    check(30, i);
}
