// A terrain's second skin is its detail map, added over the first while DETAIL_SIZE is not 0: light grey lifts the
// green terrain toward white.
//@ video
//@ fixture detailed_pond.hmp
//@ pixel plain.png 400 300 0 201 0 12
//@ pixel detailed.png 400 300 65 255 65 12
//@ log done
include <expect.wdl>;

entity* pond;

function main() {
    level_load(NULL);
    wait(1);
    vec_set(camera.x, vector(0, 0, 60));
    vec_set(camera.pan, vector(0, -90, 0));
    pond = ent_create("detailed_pond.hmp", nullvector, NULL);
    detail_size = 0;
    wait(3);
    file_for_screen("plain.png", -1);
    wait(2);
    detail_size = 10;
    wait(3);
    file_for_screen("detailed.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
