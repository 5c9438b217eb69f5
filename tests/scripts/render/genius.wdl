// The entity that carries the camera, and what it carries, are hidden while the camera is inside the carrier's box laid
// about each of them; outside it both are seen again.
//@ video
//@ fixture cube.mdl
//@ fixture arm.mdl
//@ area inside.png 380 280 40 40 all 0 0 128
//@ area outside.png 380 280 40 40 none 0 0 128
//@ log done
include <expect.wdl>;

entity* player;
entity* weapon;

function main() {
    level_load(NULL);
    wait(1);
    // The arm reaches 40 along x, so its box is 80 wide.
    player = ent_create("arm.mdl", vector(0, 0, 0), NULL);
    // 24 ahead of the camera, which lies outside the weapon's faces but within the player's box laid about the weapon.
    weapon = ent_create("cube.mdl", vector(24, 0, 0), NULL);
    weapon.parent = player;
    camera.genius = player;
    camera.clip_near = 1;
    vec_set(camera.x, vector(0, 0, 0));
    vec_set(camera.pan, vector(0, 0, 0));
    wait(3);
    file_for_screen("inside.png", -1);
    wait(2);
    vec_set(camera.x, vector(-100, 0, 0));
    wait(3);
    file_for_screen("outside.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
