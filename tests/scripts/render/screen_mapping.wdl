// Positions and pixels of a view with a field of view of 90 degrees, in a screen of 640 by 480.
//@ log done
include <expect.wdl>;

VIEW* first;
VIEW* second;
var p[3];

function main() {
    camera.arc = 90;
    vec_set(p, vector(100, -50, 25));
    expect_true(vec_to_screen(p, NULL) != NULL);
    expect_vec(p, vector(479.75, 159.375, 99), 0.002);
    vec_for_screen(p, camera);
    expect_vec(p, vector(100, -50, 25), 0.05);

    // Before the view plane there is no pixel; on it the distance is 0.
    vec_set(p, vector(0.5, 0, 0));
    expect(vec_to_screen(p, camera), NULL);
    expect(p.x, 0);
    expect(p.y, 0);
    vec_set(p, vector(1, 0, 0));
    expect_true(vec_to_screen(p, camera) != NULL);
    expect(p.z, 0);

    // Outside the rectangle, and in a view mirrored top to bottom.
    vec_set(p, vector(100, 500, 0));
    expect(vec_to_screen(p, camera), NULL);
    camera.aspect = -1;
    vec_set(p, vector(100, 0, 25));
    vec_to_screen(p, camera);
    expect_true(p.y > 240);
    camera.aspect = 1;

    // SIZE_X 0 reaches the right edge and ignores POS_X.
    camera.pos_x = 100;
    vec_set(p, vector(100, 0, 0));
    vec_to_screen(p, camera);
    expect_near(p.x, 319.5, 0.01);

    // Offsets in the camera's axes, after it has turned.
    camera.pan = 90;
    vec_set(p, vector(100, -50, 25));
    rel_to_screen(p, camera);
    expect_vec(p, vector(479.75, 159.375, 99), 0.002);
    rel_for_screen(p, camera);
    expect_vec(p, vector(100, -50, 25), 0.05);

    // An arc that was never set is slightly more than 60 degrees.
    first = view_create(1);
    second = view_create(1);
    expect_near(first.arc, 60.2178, 0.001);
    expect_true(first.arc != 60);
    expect_true(second != first);
    diag("\ndone");
    sys_exit(NULL);
}
