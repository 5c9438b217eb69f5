// A level face whose nearest corner lies deeper than CLIP_FACTOR times the far distance is not drawn; CLIP_FACTOR
// counts as 0.1 at least. The west wall is 472 units ahead of the camera.
//@ video
//@ fixture face_rooms.wmb
//@ area dropped.png 380 280 40 40 all 0 0 128
//@ area kept.png 380 280 40 40 none 0 0 128
//@ log done
include <expect.wdl>;

function main() {
    level_load("face_rooms.wmb");
    wait(1);
    vec_set(camera.x, vector(-40, 0, 128));
    vec_set(camera.pan, vector(180, 0, 0));
    camera.clip_far = 2000;
    clip_factor = 0.2;
    wait(3);
    file_for_screen("dropped.png", -1);
    wait(2);
    camera.clip_far = 10000;
    clip_factor = 0.04;
    wait(3);
    file_for_screen("kept.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
