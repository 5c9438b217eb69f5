// Gem Yard, writing where every entity is in each of its first 400 frames to places.txt.
#define main yard_main
#include "main.c"
#undef main

void main() {
    yard_main();
    var file = file_open_write("places.txt");
    int frame;
    for (frame = 0; frame < 400; frame++) {
        ENTITY* it;
        for (it = ent_next(NULL); it; it = ent_next(it)) {
            file_var_write(file, it.x);
            file_var_write(file, it.y);
            file_var_write(file, it.z);
            file_var_write(file, it.pan);
            file_var_write(file, it.tilt);
            file_var_write(file, it.roll);
        }
        file_str_write(file, "\n");
        wait(1);
    }
    file_close(file);
    sys_exit(NULL);
}
