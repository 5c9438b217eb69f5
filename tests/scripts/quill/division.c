// A var quotient that does not fit, a division by zero among them, gives the largest var of its sign, 0 / 0 gives 0,
// and a var remainder by zero is 0, all without an error. Integers still fault, as they do in C.
//@ box ok Crash in integers_startup
#include "expect.h"

var lowest = -2097152;
var highest;
var zero = 0;
var step = 0.001;
int divided = 0;

void integers_startup() {
    int none = 0;
    wait(1);
    divided = 7 % none;
    fail("went on after an integer remainder by zero");
}

void main() {
    highest = lowest - step;
    expect_true(highest > 2097151);

    var a = 1;
    expect(a / zero, highest);
    expect(-a / zero, lowest);
    expect(zero / zero, (var)0);
    expect(lowest / zero, lowest);
    expect(step / zero, highest);

    a = 2000000;
    expect(a / step, highest);
    expect(-a / step, lowest);
    expect(a / -step, lowest);
    expect(-a / -step, highest);
    expect(lowest / (var)-1, highest);
    a = 2048;
    expect(a / step, highest);

    // At the edge of the range the quotient is still exact.
    expect(lowest / (var)1, lowest);
    expect(highest / (var)-1, -highest);
    a = 2047;
    expect(a / step, (var)2096128);
    a = -2048;
    expect(a / step, lowest);
    a = -7;
    expect(a / (var)2, (var)-3.5);
    int three = 3;
    expect(three / zero, highest);

    a = 5.5;
    expect(a % zero, (var)0);
    expect(-a % zero, (var)0);
    expect(lowest % -step, (var)0);
    expect(a % (var)2, (var)1.5);
    expect(-a % (var)2, (var)-1.5);

    a = 3;
    a /= zero;
    expect(a, highest);
    a = -3;
    a %= zero;
    expect(a, (var)0);

    wait(2);
    expect(divided, 0);
    expect(13 / three, 4);
    expect(-13 % three, -1);
    sys_exit(NULL);
}
