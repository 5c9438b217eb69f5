// Where WDL stops a script: recursion deeper than about 4,000 calls crashes, and an index into an array is checked
// against its length when the array is named, but not when it came through a & parameter.
//@ no-log Invalid array index in setfar
//@ log W1503: Invalid array index in main
//@ box ok Error E1513: Crash in down
//@ log after the crash
include <expect.wdl>;

var depth;
var deepest;
var far[4];
var after_far[4];

function down(n) {
    depth += 1;
    deepest = max(deepest, depth);
    if (n > 0) { down(n - 1); }
    depth -= 1;
}

function setfar(&v, n) { v[n] = 77; }

function main() {
    warn_level = 0;
    setfar(far, 6);
    after_far[6] = 5;

    down(3700);
    expect(deepest, 3701);
    depth = 0;
    down(5000);
    diag("\nafter the crash");
    expect_true(deepest < 5001);
    sys_exit(NULL);
}
