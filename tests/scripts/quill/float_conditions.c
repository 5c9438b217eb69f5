// A float or a double is a condition as in C: false when it equals zero, true otherwise, not-a-number included.
// The same holds for the operands of && and ||.
#include "expect.h"

double zero_d = 0;
float zero_f = 0;

long truth(double d) {
    if (d) return 1;
    return 0;
}

void main() {
    float small = 0.001;
    double negative = -2.5;
    double not_a_number = zero_d / zero_d;

    expect(truth(0), 0);
    expect(truth(negative), 1);
    expect(truth(not_a_number), 1);
    expect(truth(small), 1);

    long count = 0;
    double left = 3;
    while (left) {
        left -= 1;
        count++;
    }
    expect(count, 3);

    expect(!zero_f, 1);
    expect(!small, 0);
    expect(!zero_d, 1);
    expect(!not_a_number, 0);
    if (!zero_f) count = 10;
    expect(count, 10);
    if (small) count = 11;
    expect(count, 11);

    // Both sides are always evaluated; each counts as its truth.
    expect(small && negative, 1);
    expect(small && zero_d, 0);
    expect(zero_f || zero_d, 0);
    expect(zero_f || not_a_number, 1);
    if (small && left == 0) count = 12;
    expect(count, 12);
    sys_exit(NULL);
}
