// The built-in map (Ctrl+F11 starts _mv) looks down on the room from high above in wire frame, over the camera's
// picture: its red outlines must show although the camera drew the room nearer than the map's lines lie.
//@ video
//@ fixture hall.wmb
//@ area plain.png 0 0 800 600 none 255 0 0 60
//@ area map.png 0 0 800 600 some 255 0 0 60
//@ log done
include <expect.wdl>;

function main() {
    level_load("hall.wmb");
    wait(1);
    vec_set(camera.x, vector(-400, 0, 128));
    vec_set(camera.pan, nullvector);
    wait(3);
    file_for_screen("plain.png", -1);
    wait(2);
    _mv();
    wait(3);
    expect(map_view.visible, 1);
    file_for_screen("map.png", -1);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
