// Sizes that no screen or device can take are refused, in a window and in full screen, and the device keeps the size
// it had.
//@ video
//@ desktop
//@ timeout 120
//@ log done
//@ size after.bmp 800 600
include <expect.wdl>;

function refused(width, height, screen) {
    expect(video_set(width, height, 0, screen), 0);
    expect(screen_size.x, 800);
    expect(screen_size.y, 600);
    expect(video_screen, 2);
}

function main() {
    level_load("");
    wait(2);
    refused(20000, 20000, 1);
    refused(20000, 20000, 2);
    refused(12000, 9000, 1);
    refused(33, 17, 1);
    refused(100000, 600, 1);
    refused(800, 100000, 2);
    wait(2);
    expect(video_set(640, 480, 0, 2), 1);
    expect(screen_size.x, 640);
    wait(1);
    expect(video_set(800, 600, 0, 2), 1);
    wait(2);
    file_for_screen("after.bmp", -1);
    wait(1);
    diag("\ndone");
    sys_exit(NULL);
}
