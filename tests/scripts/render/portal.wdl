// A view that looks at portal surfaces learns where they are, and draws its PORTAL view behind them from the next
// frame, but not in the frame of a mode change.
//@ video
//@ fixture portal_hall.wmb
//@ log done
include <expect.wdl>;

VIEW* mirror;

function main() {
    level_load("portal_hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    mirror = view_create(1);
    camera.portal = mirror;
    wait(3);
    expect(camera.portalvisible, on);
    expect_near(camera.pnormal_x, -1, 0.01);
    expect_near(camera.portal_x, 0, 0.5);
    expect_near(mirror.portal_x, 0, 0.5);

    // What was seen before a mode change is of another size, so the frame of the change draws no portal.
    expect(video_set(640, 480, 0, 0), 1);
    wait(1);
    expect(camera.portalvisible, off);
    wait(2);
    expect(camera.portalvisible, on);

    camera.pan = 180;
    wait(3);
    expect(camera.portalvisible, off);
    diag("\ndone");
    sys_exit(NULL);
}
