// A number beyond the range of a var, written in a script, read from a text or computed by an engine function, becomes
// the nearest end of the range instead of wrapping. A start value is cut to a step of 1/1024 from its exact value, a
// number written in a function from the nearest single-precision float.
//@ write big.txt 3000000 -1e12
include <expect.wdl>;

var start_high = 3000000;
var start_low = -2097152.5;
var start_fine = 1048575.999;
var start_mid = 20000.9999;
var x;
var far[3];
var near[3];
var file;

function main() {
    x = 2097151.999;
    expect_true(x > 2097151);
    x = 3000000;
    expect_true(x > 2097151);
    x = -3000000;
    expect_true(x < -2097151);
    expect_true(start_high > 2097151);
    expect_true(start_low < -2097151);
    expect(start_fine - 1048575, 1022 / 1024);
    expect(start_mid - 20000, 1023 / 1024);
    x = 1048575.999;
    expect(x, 1048576);
    x = 20000.9999;
    expect(x, 20001);

    expect_true(str_to_num("3000000") > 2097151);
    expect_true(str_to_num("-1e12") < -2097151);
    file = file_open_read("big.txt");
    expect_true(file_var_read(file) > 2097151);
    expect_true(file_var_read(file) < -2097151);
    file_close(file);

    vec_set(far, vector(1000000, 1000000, 1000000));
    vec_set(near, vector(-1000000, -1000000, -1000000));
    expect_true(vec_dist(far, near) > 2097151);
    expect_true(vec_dot(far, far) > 2097151);
    expect_true(vec_dot(far, near) < -2097151);
    expect_true(vec_length(vector(2000000, 2000000, 0)) > 2097151);
    expect_true(tanv(90) > 2097151);
    expect_true(tanv(-90) < -2097151);
    expect_true(expv(100) > 2097151);
    expect_true(powv(2, 30) > 2097151);
    expect_true(powv(-2, 31) < -2097151);
    expect_true(ftan(89.9, 2000000) > 2097151);
    sys_exit(NULL);
}
