// A green terrain seen from above, whole and cut into chunks; then fog of the first colour hides the hall's far wall.
//@ video
//@ fixture hall.wmb
//@ fixture slope.hmp
//@ pixel whole.png 400 300 0 160 0 100
//@ pixel chunks.png 400 300 0 160 0 100
//@ area fog.png 300 100 200 100 all 255 0 0 12
//@ log done
include <expect.wdl>;

entity* ground;

function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(0, 0, 250));
    vec_set(camera.pan, vector(0, -90, 0));
    ground = ent_create("slope.hmp", vector(0, 0, 20), NULL);
    wait(3);
    expect(num_visents, 1);
    file_for_screen("whole.png", -1);
    wait(2);
    ent_remove(ground);
    terrain_chunk = 16;
    ground = ent_create("slope.hmp", vector(0, 0, 20), NULL);
    wait(3);
    file_for_screen("chunks.png", -1);
    wait(2);
    ent_remove(ground);

    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    camera.fog_start = 10;
    camera.fog_end = 100;
    vec_set(d3d_fogcolor1, vector(0, 0, 255));
    fog_color = 1;
    wait(3);
    file_for_screen("fog.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
