// To full screen, to another size there, and back to a window.
//@ video
//@ desktop
//@ log D3D_Resize Screen: 640x480
//@ no-log failed
//@ area full.bmp 0 0 640 480 all 1 1 1 0
//@ size window.bmp 800 600
include <expect.wdl>;

function main() {
    wait(1);
    expect(video_set(640, 480, 0, 1), 1);
    expect(video_screen, 1);
    wait(2);
    file_for_screen("full.bmp", -1);
    wait(1);
    expect(video_set(800, 600, 0, 0), 1);
    expect(video_screen, 1);
    expect(video_set(0, 0, 0, 2), 1);
    expect(video_screen, 2);
    wait(2);
    file_for_screen("window.bmp", -1);
    wait(1);
    sys_exit(NULL);
}
