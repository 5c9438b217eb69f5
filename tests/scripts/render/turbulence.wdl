// Turbulent walls, of faces and of meshes: their texels are read across, so halves that lie side by side in the
// texture lie one over the other on the wall, and a wave moves them along as time goes on. The meshes are lit a
// little darker than the faces.
//@ video
//@ fixture water_face_hall.wmb
//@ fixture water_hall.wmb
//@ area faces_still.png 100 220 600 60 all 255 0 0 40
//@ area faces_still.png 100 320 600 60 all 0 0 255 40
//@ area faces_still.png 100 280 600 10 none 0 0 255 40
//@ area faces_wave.png 100 280 600 10 some 0 0 255 40
//@ area faces_wave.png 100 280 600 10 some 255 0 0 40
//@ area meshes_still.png 100 220 600 60 all 201 0 0 20
//@ area meshes_still.png 100 320 600 60 all 0 0 201 20
//@ area meshes_wave.png 100 280 600 10 some 0 0 201 20
//@ log done
include <expect.wdl>;

function look() {
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, nullvector);
}

function main() {
    level_load("water_face_hall.wmb");
    wait(1);
    look();
    turb_range = 0;
    wait(3);
    file_for_screen("faces_still.png", -1);
    wait(2);
    turb_range = 3;
    wait(3);
    file_for_screen("faces_wave.png", -1);
    wait(20);
    file_for_screen("faces_later.png", -1);  // to be looked at: the waves have moved on
    wait(2);

    level_load("water_hall.wmb");
    wait(1);
    look();
    turb_range = 0;
    wait(3);
    file_for_screen("meshes_still.png", -1);
    wait(2);
    turb_range = 3;
    wait(3);
    file_for_screen("meshes_wave.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
