// A sprite given to a model with ent_morphskin lends the model its picture: the red cube shows the white of
// sprite.bmp in its middle and the black of its frame at its edges.
//@ video
//@ fixture hall.wmb
//@ fixture cube.mdl
//@ fixture sprite.bmp
//@ pixel own.png 400 300 201 0 0 16
//@ pixel lent.png 400 300 201 201 201 16
//@ pixel lent.png 275 300 0 0 0 16
//@ log done
include <expect.wdl>;

entity* cube;

function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, nullvector);
    cube = ent_create("cube.mdl", vector(-300, 0, 128), NULL);
    wait(3);
    file_for_screen("own.png", -1);
    wait(2);
    expect(ent_morphskin(cube, "sprite.bmp"), 1);
    wait(3);
    file_for_screen("lent.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
