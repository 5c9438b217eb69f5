// The main window is moved, sized and given a frame and a title; before the first frame it cannot move.
//@ video
//@ box ok not available before first frame
#include "expect.h"

void main() {
    expect(video_window(vector(10, 10, 0), NULL, 0, NULL), 0);
    expect(video_window(NULL, NULL, 0, "Before"), 1);
    wait(1);
    expect(video_window(vector(20, 30, 0), vector(400, 300, 0), 0x800 | 0x4000 | 0x8000, "Renamed"), 1);
    wait(2);
    expect(video_window(NULL, NULL, 0x4000 | 0x8000 | 0x10000, NULL), 1);
    wait(1);
    sys_exit(NULL);
}
