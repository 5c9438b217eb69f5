// A quotient that does not fit a var, a division by zero among them, gives the largest number of its sign, and 0 / 0
// gives 0; a remainder by zero is 0. None of them is an error.
include <expect.wdl>;

var lowest = -2097152;
var highest;
var zero;
var c;

function main() {
    highest = lowest - 0.001;
    expect_true(highest > 2097151);

    expect(1 / zero, highest);
    expect(-1 / zero, lowest);
    expect(0 / zero, 0);
    expect(highest / 0, highest);
    expect(lowest / 0, lowest);
    expect(0.001 / 0, highest);
    expect(2000000 / 0.001, highest);
    expect(-2000000 / 0.001, lowest);
    expect(2000000 / -0.001, lowest);
    expect(-2000000 / -0.001, highest);
    expect(lowest / -1, highest);
    expect(2048 / 0.001, highest);

    // At the edge of the range the quotient is still exact.
    expect(lowest / 1, lowest);
    expect(highest / -1, 0 - highest);
    expect(2047 / 0.001, 2096128);
    expect(-2048 / 0.001, lowest);
    expect(1000000 / 0.5, 2000000);
    expect(-7 / 2, -3.5);

    expect(5 % zero, 0);
    expect(-5 % zero, 0);
    expect(0 % 0, 0);
    expect(lowest % -0.001, 0);
    expect(-5 % 3, 1);

    c = 3;
    c /= zero;
    expect(c, highest);
    c = -3;
    c %= zero;
    expect(c, 0);
    sys_exit(NULL);
}
