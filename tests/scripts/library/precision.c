// Opening the device lowers the x87 to a float's precision. None of it may reach a script, from the start screen on,
// before any level has been loaded, nor after the device has been reset.
//@ video
#include "expect.h"

// The first nine decimals of a fraction, as an integer, so that no constant of the compiler comes into it.
long nine_decimals(double x) { return (long)((x - (long)x) * 1000000000); }

void expect_full_precision() {
    STRING* text = str_create("");
    expect((str_to_num("100000.123") - 100000) * 1024, 125);
    expect(nine_decimals(str_to_float("3.14159265358979")), 141592653);
    expect_str(str_for_float(text, str_to_float("1234567.89")), "1234567.890000");
    expect_str(str_for_float(text, str_to_float("1e18")), "1000000000000000000.000000");

    expect(nine_decimals(sqrt(2)), 414213562);
    expect(nine_decimals(sinh(1)), 175201193);
    expect(nine_decimals(exp(1)), 718281828);
    expect(nine_decimals(log(10)), 302585092);
    expect(nine_decimals(pow(2, 0.5)), 414213562);
    expect(nine_decimals(tanh(1)), 761594155);
    expect(nine_decimals(log10(2)), 301029995);
    expect(tanv(45) * 1024, 1023);
    expect(sqrtv(2) * 1024, 1448);

    // Each reading is a few microseconds; in a float's steps of seconds since the machine started most were 0.
    int zeros = 0;
    int i;
    timer();
    for (i = 0; i < 2000; i++) {
        if (timer() == 0) zeros++;
    }
    expect_true(zeros < 1000);
    str_remove(text);
}

void main() {
    wait(1);
    expect_full_precision();
    video_set(800, 600, 0, 0);
    wait(1);
    expect_full_precision();
    sys_exit(NULL);
}
