// A number given to a var is truncated toward zero, and one beyond the range becomes the nearest end of it: in start
// values, in statements, from an integer, a double or a float at run time, and whether or not the compiler works an
// integer expression out beforehand.
#include "expect.h"

var start_high = 3000000;
var start_low = -2097152.5;
var start_far = 1e30;
var start_fraction = -1.9999;

// How far below the largest var a value lies, in steps of 1/1024.
long steps_below_top(var x) { return 1023 - (long)((x - 2097151) * 1024); }

void main() {
    expect(start_fraction * 1024, -2047);
    expect(steps_below_top(start_high), 0);
    expect(steps_below_top(start_far), 0);
    expect(start_low, -2097152);

    var v = -1.9999;
    expect(v * 1024, -2047);
    v = 1.9999;
    expect(v * 1024, 2047);
    v = 3000000;
    expect(steps_below_top(v), 0);
    v = -3000000;
    expect(v, -2097152);
    v = 1e30;
    expect(steps_below_top(v), 0);

    double d = 1e300;
    v = d;
    expect(steps_below_top(v), 0);
    v = -d;
    expect(v, -2097152);
    d = -2.75;
    v = d;
    expect(v * 1024, -2816);
    d = sqrt(-1.0);
    v = d;
    expect(v, 0);
    float f = 5000000;
    v = f;
    expect(steps_below_top(v), 0);
    v = -f;
    expect(v, -2097152);

    // An integer at run time, written or worked out, and both ends of what still fits.
    int i = 3000000;
    v = i;
    expect(steps_below_top(v), 0);
    v = -i;
    expect(v, -2097152);
    v = 2000000 * 2;
    expect(steps_below_top(v), 0);
    i = 2000000;
    v = i * 2;
    expect(steps_below_top(v), 0);
    v = -(i * 2) + 1;
    expect(v, -2097152);
    i = 2097151;
    v = i;
    expect(v, 2097151);
    v = i + 1;
    expect(steps_below_top(v), 0);
    v = -i - 1;
    expect(v, -2097152);
    v = -i - 2;
    expect(v, -2097152);
    long big = 0x7FFFFFFF;
    v = big;
    expect(steps_below_top(v), 0);
    v = -big - 1;
    expect(v, -2097152);

    expect(steps_below_top(str_to_num("3000000")), 0);
    expect(steps_below_top(powv(2, 30)), 0);
    sys_exit(NULL);
}
