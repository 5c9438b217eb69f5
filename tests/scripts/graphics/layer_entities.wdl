// An entity of a 2D layer, drawn through the camera in front of the level, and removed again; a sky entity is drawn
// by the views' sky step, about the camera, and not by the 2D layers.
//@ video
//@ fixture cube.mdl
//@ fixture room.wmb
//@ area shown.png 380 280 40 40 all 255 0 0 60
//@ area gone.png 380 280 40 40 none 255 0 0 60
//@ area gone.png 370 450 60 40 some 200 0 0 20
include <expect.wdl>;

entity ahead { type = "cube.mdl"; x = 100; layer = 2; ambient = 100; flags = visible; }
sky around { type = "cube.mdl"; x = 100; layer = 2; flags = visible, scene; }

function main() {
    level_load("room.wmb");
    wait(3);
    file_for_screen("shown.png", -1);
    wait(1);
    expect(layer_sort(ahead, 3), 1);
    ent_remove(ahead);
    wait(2);
    file_for_screen("gone.png", -1);
    wait(1);
    sys_exit(NULL);
}
