// Conversions by assignment, cast, promotion, argument, result and initialiser.
#include "check.h"

// The globals are converted when they are initialised, the functions convert their arguments and
// results, and run() adds casts, promotion and assignment. Conversion to an integer type cuts
// towards zero, and a narrower unsigned type keeps the low bits.
int from_hex = 0X10;
int from_exponent = 1e3;
int from_fraction = -2.75;
float from_integer = -5;
double large = -1234567.0;
// 70000 - 65536 leaves 4464.
unsigned short wrapped = 70000;
unsigned char letters[] = {'a', -1, 2.5, '\n'};
// The fourth element is not given and is zero, so the sum is 1 - 16 + 2.5 + 0 = -12.5.
double mixed[4] = {1, -0x10, 2.5};

int truncated(double x) { return x; }
float halved(int x) { return x / 2.0; }
unsigned char low_byte(int x) { return x; }
double widened(unsigned short x) { return x; }

void run() {
    unsigned char c = 200;
    unsigned short s = 50000;
    int i = -3;
    float f = 2.75;
    double d = -9.5;

    topic("initialisers");
    check(16, from_hex);
    check(1000, from_exponent);
    check(-2, from_fraction);
    check(-5, from_integer);
    check(-1234567, large);
    check(4464, wrapped);
    check(97 + 255 + 2 + 10, letters[0] + letters[1] + letters[2] + letters[3]);
    check(-12.5, mixed[0] + mixed[1] + mixed[2] + mixed[3]);

    topic("casts");
    check(2, (int)f);
    check(-9, (int)d);
    check(253, (unsigned char)i);
    check(65533, (unsigned short)i);
    // 50000 is 195 x 256 + 80, and the low byte stays.
    check(80, (unsigned char)s);
    check(2, (unsigned char)f);
    check(200, (float)c);
    check(50000, (double)s);
    check(200, (unsigned char)c);
    // The cast comes before the division here, giving -1.5; in the next check the integer division
    // has already cut the value to -1.
    check(-1.5, (float)i / 2);
    check(-1, (float)(i / 2));
    check(12, (int)(char*)12);

    topic("promotion");
    check(50200, c + s);
    check(202.75, c + f);
    check(-8.25, i * f);
    check(-6.75, f + d);
    check(1, i > d);
    check(0, f == 2);

    topic("assignment");
    i = d; check(-9, i);
    c = f; check(2, c);
    s = 65537; check(1, s);
    f = c; check(2, f);
    // d receives the value of i after its conversion, 7 and not 7.5.
    d = i = 7.5; check(7, d);
    check(44, c = 300);

    topic("calls");
    check(-3, truncated(-3.875));
    check(2, truncated(f));
    // The argument is cut to 7 on the way in, and 7 / 2.0 is 3.5.
    check(3.5, halved(7.5));
    check(0x34, low_byte(0x1234));
    check(65535, widened(-1));
}
