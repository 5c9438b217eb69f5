// The functions on single numbers. The device is open, because it lowers the precision of the x87.
//@ video
//@ box ok Malfunction W1504: Negative argument in main
include <expect.wdl>;

var speed;
var value;
var first;
var i;

function main() {
    wait(2);
    expect(sinv(90), 1);
    expect(sinv(450), 1);
    expect(cosv(180), -1);
    expect_near(tanv(45), 1, 0.001);
    expect_near(fsin(30, 1000), 500, 0.05);
    expect(asinv(2), 90);
    expect(acosv(-1), 180);
    expect(atan2v(1, -1), 135);
    expect(fatan(3000, 3000), 45);
    expect(facos(1, 0), 0);
    expect_near(ang(190), -170, 0.003);

    expect(powv(10, 6), 1000000);
    expect(log10v(1000), 3);
    expect_near(expv(10), 22026.465, 0.001);
    expect(sqrtv(1048576), 1024);
    expect(sqrtv(-1), 0);

    expect(integer(-1.5), -1);
    expect(fraction(-1.5), -0.5);
    expect(sign(-0.25), -1);
    expect(clamp(5, 10, 0), 0);
    expect(cycle(370, 0, 360), 10);
    expect(cycle(-10, 0, 360), 350);
    expect(cycle(360, 0, 360), 0);
    expect(cycle(5, 3, 3), 3);
    expect(FIXED(floatd(3, 4)), 0.75);
    expect(FIXED(floatr(4)), 0.25);
    expect(FIXED(floatv(-1.5)), -1.5);
    expect(absv(-2.5), 2.5);
    expect(atanv(1), 45);
    expect_near(logv(7.389), 2, 0.001);
    expect(fasin(1, 2), 30);
    expect_near(fcos(60, 1000), 500, 0.1);  // the angle in steps of 1/65536 of a turn
    expect_near(ftan(45, 1000), 1000, 0.1);
    expect(randomize(), 123);

    // The WDL spellings are the same functions.
    expect(ASIN(1) + ACOS(-1), 270);
    expect(ATAN2(-1, 0), -90);
    expect_near(TAN(45), 1, 0.001);
    expect(POW(2, 10), 1024);
    expect(FRC(2.75), 0.75);
    expect(FIXED(FLOATR(8)), 0.125);

    random_seed(7);
    first = random(2000000);
    value = 0;
    i = 0;
    while (i < 200) {
        value = maxv(value, random(2000000));
        i += 1;
    }
    expect_true(value > 1900000 && value < 2000000);
    random_seed(7);
    expect(random(2000000), first);

    value = 8;
    smooth(value, 0.75);
    value = 0;
    expect(smooth(value, 0.75), 6);
    expect(value, 6);

    // Frames of exactly one tick.
    fps_max = 16;
    fps_lock = 1;
    wait(1);
    speed = 10;
    expect(accelerate(speed, 4, 0), 12);
    expect(speed, 14);
    speed = 0;
    expect_near(accelerate(speed, 10, 1), 3.679, 0.002);
    expect_near(speed, 6.321, 0.002);
    sys_exit(NULL);
}
