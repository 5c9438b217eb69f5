// The program that the engine runs when it is started with a level, a model, an image or a media file instead of a
// script. The cursor keys turn the camera, W A S D fly it, Shift is faster, and Esc ends.
#include <default.c>

#define RUN_MODEL 3
#define RUN_MEDIA 5

void turn_camera()
{
    camera.pan += (key_cul - key_cur) * 4 * time_step;
    camera.tilt = clamp(camera.tilt + (key_cuu - key_cud) * 4 * time_step, -90, 90);
}

void fly_camera()
{
    var speed = (10 + 30 * key_shift) * time_step;
    VECTOR step;
    step.x = (key_w - key_s) * speed;
    step.y = (key_a - key_d) * speed;
    step.z = 0;
    vec_rotate(step, camera.pan);
    vec_add(camera.x, step);
}

void main()
{
    // The main file opens after main has started. A model stands in front of the camera; seen from a little above,
    // a flat terrain shows too.
    wait(1);
    if (run_mode == RUN_MODEL && camera != NULL) {
        camera.z += 120;
        camera.tilt = -30;
    }
    while (!key_esc) {
        if (run_mode != RUN_MEDIA && camera != NULL) {
            turn_camera();
            fly_camera();
        }
        wait(1);
    }
    sys_exit(NULL);
}
