// A number given to a var is truncated toward zero, and one beyond the range becomes the nearest end of it: in start
// values, in statements, and from a double or float at run time.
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

    expect(steps_below_top(str_to_num("3000000")), 0);
    expect(steps_below_top(powv(2, 30)), 0);
    sys_exit(NULL);
}
