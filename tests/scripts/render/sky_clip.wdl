// Sky faces show where the sky is, and are not drawn themselves: the ceiling of sky shows the light blue cube sky;
// with SKY_CLIP 0 no sky face counts, so neither sky nor face is drawn and the ceiling shows the colour of the clear.
//@ video
//@ fixture sky_face_hall.wmb
//@ area sky.png 300 50 200 100 all 64 160 255 24
//@ area clipped.png 300 50 200 100 all 0 0 128 16
//@ log done
include <expect.wdl>;

function main() {
    level_load("sky_face_hall.wmb");
    wait(1);
    vec_set(camera.x, vector(0, 0, 64));
    vec_set(camera.pan, vector(0, 60, 0));
    wait(3);
    file_for_screen("sky.png", -1);
    wait(2);
    sky_clip = 0;
    wait(3);
    file_for_screen("clipped.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
