// Blocks, jumps, locals, parameters and calls.
include <expect.wdl>;

var trail;
var list[4] = 10, 20, 30;
var point[3] = 1, 2, 3;

function note(digit) {
    trail = trail * 10 + digit;
}

function fib(n) {
    if (n < 2) {
        return (n);
    }
    return (fib(n - 1) + fib(n - 2));
}

function classify(n) {
    if (n < 0) {
        return (1);
    } else {
        if (n == 0) {
            return (2);
        }
    }
    return (3);
}

function loops() {
    var i;
    var j;
    trail = 0;
    while (i < 9) {
        i += 1;
        if (i == 2) { continue; }
        if (i == 4) { break; }
        j = 0;
        while (1) {
            j += 1;
            if (j > 2) { break; }
            note(i);
        }
    }
    expect(trail, 1133);
    expect(i, 4);
}

function jumps() {
top:
    note(1);
    if (trail < 11) { goto top; }
    goto ahead;
    note(9);
ahead:
    goto 1;
    note(9);
    goto 0;
    note(2);
    if (trail < 1122) {
        goto -2;
    }
    return;
    note(9);
}

function clobber() {
    var a = 7;
    var b[3] = 7, 7, 7;
    var c = 7;
}

function through_one_without_locals() {
    clobber();
}

function locals() {
    var a = 1;
    var b[3] = 2, 3, 4;
    clobber();
    through_one_without_locals();
    expect(a + b.x * 10 + b[1] * 100 + b.z * 1000, 4321);
    expect(a.y, 0);
}

function double_all(&values, count) {
    while (count > 0) {
        count -= 1;
        values[count] *= 2;
    }
}

function pass_on(&values) {
    double_all(values, 1);
}

function arrays() {
    expect(list.length, 4);
    expect(list[3], 0);
    expect(list[1.5], 20);
    list[2.75] = 31;
    expect(list.z, 31);
    expect(list.w, 0);
    double_all(point, 3);
    pass_on(point.y);
    double_all(list[1], 2);
    expect(point.x * 100 + point.tilt * 10 + point.red, 286);
    expect(list[0] + list[1] + list[2], 112);
    expect(screen_size[1], 600);
}

function main() {
    expect(fib(10), 55);
    expect(classify(-1) * 100 + classify(0) * 10 + classify(1), 123);
    loops();
    trail = 0;
    jumps();
    expect(trail, 1122);
    locals();
    arrays();
    expect(defined_further_down(4), 5);
    exit "that is all";
    fail("ran on behind EXIT");
}

function defined_further_down(n) {
    return (n + 1);
}

//@ log Normal exit
//@ log that is all
