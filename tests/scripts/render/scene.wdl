// A red cube and a sprite in a grey hall. The sprite's black frame is transparent; the mouse on the sprite picks it,
// and on the hall's walls it picks nothing.
//@ video
//@ fixture hall.wmb
//@ fixture cube.mdl
//@ fixture sprite.bmp
//@ pixel shot.png 607 300 200 0 0 40
//@ area shot.png 100 280 250 40 none 128 128 128 16
//@ area shot.png 100 260 250 8 all 128 128 128 10
//@ area shot.png 100 100 600 100 all 128 128 128 10
//@ log done
include <expect.wdl>;

entity* cube;
entity* picture;

function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, vector(0, 0, 0));
    cube = ent_create("cube.mdl", vector(-200, -60, 128), NULL);
    picture = ent_create("sprite.bmp", vector(0, 100, 128), NULL);
    picture.scale_x = 2;
    mouse_mode = 1;
    vec_set(mouse_pos, vector(230, 300, 0));
    wait(3);
    expect(num_visents, 2);
    expect_true(mouse_ent == picture);
    expect_true(ent_pvs(1, 0) != NULL);
    expect(ent_pvs(3, 0), NULL);
    file_for_screen("shot.png", -1);
    wait(2);

    // The level takes part in picking as nothing: on a wall, and on a cube behind the wall, no entity is picked.
    ent_create("cube.mdl", vector(700, 0, 128), NULL);
    vec_set(mouse_pos, vector(400, 300, 0));
    wait(3);
    expect(mouse_ent, NULL);
    vec_set(mouse_pos, vector(400, 100, 0));
    wait(3);
    expect(mouse_ent, NULL);
    diag("\ndone");
    sys_exit(NULL);
}
