// Every operator in every type that Quill shares with C.
#include "check.h"

// Every pair of these values goes through integers() and narrow(), 81 pairs in all, and every pair
// of reals through floats() and doubles(). Those functions use show(), so the comparison with GCC
// judges them. Leave out -2147483648: divided by the -1 in the list it overflows.
int samples[] = {0, 1, -1, 7, -13, 255, 40000, 0x7fffffff, -2000000000};
// All are exact in a float, and so are the sums and products made of them below, so the precision
// of intermediate results cannot change the output.
float reals[] = {0, 1, -2.5, 0.375, 1024, -96.25};

void integers(int a, int b) {
    int c;
    show(a + b); show(a - b); show(a * b); show(-a); show(~a); show(!a);
    // The mask keeps the shift count within 0 to 31; C leaves other counts undefined, and GCC's
    // output would be no measure.
    show(a & b); show(a | b); show(a ^ b); show(a << (b & 31)); show(a >> (b & 31));
    show(a < b); show(a <= b); show(a > b); show(a >= b); show(a == b); show(a != b); show(a && b); show(a || b);
    // For a = 7 and b = 1, c goes 7, 8, 24, 17, 16, 16, 16, 64, 32.
    c = a; c += b; c *= 3; c -= a; c ^= b; c |= 16; c &= ~1; c <<= 2; c >>= 1; show(c);
    if (b) { show(a / b); show(a % b); c /= b; show(c); c %= b; show(c); }
}

void narrow(unsigned char c, unsigned short s) {
    show(c + s); show(c * s); show(c - s); show(-c); show(~s); show(c < s); show(s >> 3);
    c += s; show(c);
    // The product is cut to 16 bits: 255 gives 76500 - 65536 = 10964.
    s *= 300; show(s);
    c--; ++s; show(c); show(s);
}

void floats(float a, float b) {
    float c = a;
    show(a + b); show(a - b); show(a * b); show(-a + 1);
    show(a < b); show(a <= b); show(a > b); show(a >= b); show(a == b); show(a != b);
    c += b; c *= a; c -= 1; c /= 4; c++; show(c);
    if (b != 0) { c = a * b / b; show(c + 1); }
}

void doubles(double a, double b) {
    double c = a;
    show(a + b); show(a - b); show(a * b); show(-a + 1); show(a / 8);
    show(a < b); show(a <= b); show(a > b); show(a >= b); show(a == b); show(a != b);
    c -= b; c *= a; c += 1; c /= 2; --c; show(c);
}

void run() {
    int i, j, two = 2, three = 3, four = 4;

    // The operands are variables, so the operators are not applied to constants alone. Most lines
    // give another value if grouped wrongly: 2 < 3 << 1 is 1, but (2 < 3) << 1 would be 2.
    topic("precedence");
    check(14, two + three * four);
    check(-5, two - three - four);
    check(2, four * three / two / three);
    check(64, two << two + three);
    check(7, two & three | four ^ 1);
    check(1, two || three && 0);
    check(-6, -two * three);
    check(0, !two == three);
    check(1, two < three << 1);
    i = j = two + 1;
    check(6, i + j);

    topic("folded like computed");
    check(-7 / two, -7 / 2);
    check(-7 % two, -7 % 2);
    check(three / 2.0, 3 / 2.0);
    check(-16 >> two, -16 >> 2);

    for (i = 0; i < 9; i++) {
        for (j = 0; j < 9; j++) {
            topic("int");
            integers(samples[i], samples[j]);
            topic("char and short");
            narrow(samples[i], samples[j]);
        }
    }
    for (i = 0; i < 6; i++) {
        for (j = 0; j < 6; j++) {
            topic("float");
            floats(reals[i], reals[j]);
            topic("double");
            doubles(reals[i], reals[j]);
        }
    }
}
