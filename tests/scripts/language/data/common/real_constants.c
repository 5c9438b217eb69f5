// Floating constants: a double literal keeps double precision wherever it stands, and a float takes what C gives it.
#include "check.h"

// Constants pass through initialisers, assignments, folding and calls, and show() prints them to
// 17 digits, enough to tell any two doubles apart. GCC's output is the measure, so no expected
// values stand here.
double tenth = 0.1;
double third = 1.0 / 3.0;
double vast = 1e300;
// Below the smallest normal double, about 2.2e-308, so it survives only as a subnormal number.
double tiny = 2.5e-310;
double table[] = {0.1, 0.6666666666666666, -1e-7, 123456.789, 5.333333333333333};
float narrowed = 0.1;
float narrowed_sum = 0.1 + 0.2;

double scaled(double x) { return x * 0.01; }
double constant_result() { return 2.0 / 7.0; }

void run() {
    double d, local = 0.3;
    float f;
    int three = 3;

    topic("initialisers");
    show(tenth);
    // Makes lost precision visible in whole numbers: the double gives 100000000, while 0.1 kept as
    // a float would give 100000001.
    show((int)(tenth * 1000000000));
    show((int)((third - 0.333) * 1e9));
    show(vast * 10);
    show(tiny);
    show(table[0]); show(table[1]); show(table[2] * 1e7); show(table[3]); show(table[4]);
    show(narrowed); show(narrowed_sum);
    show(local);

    topic("assignments");
    d = 0.1; show(d);
    show((int)(d * 1000000000));
    d = 1.0 / 3.0; show(d);
    show((int)((d - 0.333) * 1e9));
    d = -0.1; show(d);
    d = 1.5e-3 + 2E2; show(d);
    f = 0.1; show(f);
    f = 1.0 / 3.0; show(f);
    // f holds 0.1 rounded to a float, which differs from the double 0.1, so the result is 0.
    f = 0.1; show(f == 0.1);

    topic("folded in expressions");
    show(0.1 + 0.2);
    // The factor lifts a difference in the last bits of a double, near 1e-17, to a size that
    // shows.
    show((0.1 + 0.2 - 0.3) * 1e17);
    show((0.1 * 3 - 0.3) * 1e17);
    show(1e300 * 1e5 / 1e10);
    show(three * 0.1);
    show(three / 10.0 - 0.3);
    show((float)0.1);
    show((int)(0.1 * 1e9));
    show(0.1 == 0.1);
    show(0.3 < 0.1 + 0.2);

    topic("calls");
    show(scaled(0.7));
    show(constant_result());
}
