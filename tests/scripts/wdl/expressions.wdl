// Operators: their fixed-point results, their precedence and the order in which they evaluate.
include <expect.wdl>;

define TWO, 2;
define MINUS_ONE, -1;

var a;
var order;

function mark(digit) {
    order = order * 10 + digit;
    return (digit);
}

function three(p, q, r) {
    return (p * 100 + q * 10 + r);
}

function arithmetic() {
    expect(7 / 2 * 10, 35);
    expect(1 / 3 * 1024, 341);
    expect(2.5 * 2, 5);
    expect(10 - 2 - 3, 5);
    expect(2 + 3 * 4, 14);
    expect((2 + 3) * -4, -20);
    expect(-7 / 2, -3.5);
    expect(1000 * 2000, 2000000);
    expect(5 % 3, 2);
    expect(-5 % 3, 1);
    expect(5.5 % 2, 1.5);
    expect(-1.125 % 0.25, 0.125);
    expect(.5 + TWO * MINUS_ONE + ON, -0.5);
    expect(GLIDE / 1024, 256);
}

// 0.001 is the smallest step of a var.
function products_truncate() {
    expect(0.999 * 0.001, 0);
    expect(-0.5 * 0.001, 0);
    expect(-4097.5 * 1.001 * 128, -524992.25);
}

function bits_and_truth() {
    expect(6 & 3, 2);
    expect(6 | 3, 7);
    expect(6 ^ 3, 5);
    expect(7 & ~2, 5);
    expect(3 << 2.9, 12);
    expect(-12 >> 2, -3);
    expect(1 << 2 == 2, 2);
    expect(4 | 1 << 1, 10);
    expect(1 | 6 & 2, 3);
    expect(three(3 < 5, 5 < 3, -1 < 1), 101);
    expect(three(3 <= 3, 3 >= 4, 4 > 3), 101);
    expect(three(3 == 3, 3 != 3, !0), 101);
    expect(three(2 && 4, 2 && 0, 0 && 2), 100);
    expect(three(0 || 0.5, 0 || 0, !7), 100);
    expect(1 || 0 && 0, 1);
}

function assignments() {
    a = 10;
    a += 5;
    a -= 1 + 2;
    a *= 2;
    a /= 3;
    expect(a, 8);
    a %= 5;
    a |= 12;
    a &= 14;
    a ^= 3;
    expect(a, 13);
}

function evaluation_order() {
    order = 0;
    a = mark(0) && mark(1) || mark(2) - mark(3);
    expect(order, 123);
    order = 0;
    a = three(mark(1), mark(2), mark(3));
    expect(a, 123);
    expect(order, 321);
}

// A function that answers a double gives a var, and leaves nothing behind on the processor's number stack, which
// holds eight.
function double_results() {
    var i;
    while (i < 20) {
        a = str_to_float("2.25");
        i += 1;
    }
    expect(a, 2.25);
    expect_near(sqrt(2) * 1000, 1414.214, 0.5);
    expect(sinv(90), 1);
}

function main() {
    double_results();
    arithmetic();
    products_truncate();
    bits_and_truth();
    assignments();
    evaluation_order();
    sys_exit(NULL);
}
