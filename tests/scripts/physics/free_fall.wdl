// A body falls freely under gravity; PH_FPS_MAX_LOCK 0 and freeze_mode stop the world. At 64 frames a second with
// fps_lock, each frame is exactly one step of 1/64 s.
//@ fixture cube.mdl
include <expect.wdl>;

entity* box;
var steps;

function main() {
    fps_max = 64;
    fps_lock = 1;
    PH_FPS_MAX_LOCK = 64;
    wait(1);
    level_load(NULL);
    box = ent_create("cube.mdl", vector(0, 0, 1000), NULL);
    expect(phent_settype(box, PH_RIGID, PH_BOX), 1);
    expect(ph_setgravity(vector(0, 0, -386)), 1);
    steps = total_frames;
    wait(64);
    // Every frame since this one has made one step.
    steps = total_frames - steps;
    expect(ph_num_bodies, 1);
    phent_getvelocity(box, temp, NULL);
    expect_near(temp.z, -386 * steps / 64, 0.01 * steps);
    expect_near(temp.x, 0, 0.01);
    // After n steps of the semi-implicit integrator z = z0 - g h² n (n + 1) / 2. The entity is shown between the last
    // two steps, here at the older one.
    expect_near(box.z, 1000 - 386 * steps * (steps - 1) / 8192, 0.1);
    box.z = 0;

    PH_FPS_MAX_LOCK = 0;
    wait(10);
    vec_set(temp, nullvector);
    phent_getvelocity(box, temp, NULL);
    expect_near(temp.z, -386 * steps / 64, 0.01 * steps);

    PH_FPS_MAX_LOCK = 64;
    freeze_mode = 1;
    wait(10);
    vec_set(temp, nullvector);
    phent_getvelocity(box, temp, vector(0, 0, 0));
    expect_near(temp.z, -386 * steps / 64, 0.01 * steps);
    expect(box.z, 0);
    freeze_mode = 0;
    wait(1);
    // A script's write to the position does not hold: the body places its entity.
    expect_true(box.z > 700);
    sys_exit(NULL);
}
