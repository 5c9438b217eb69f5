// Screenshots: a bare name is a JPEG with a number and without one, every file asked for in a frame is written, and
// one that cannot be written is a malfunction that the game survives.
//@ video
//@ box ok Failed: shot.gif
//@ log Failed: shot.gif
//@ log done
//@ size bare.jpg 800 600
//@ size numbered3.jpg 800 600
//@ size own.png 800 600
//@ size first1.jpg 800 600
//@ size second2.jpg 800 600
//@ file bare absent
#include "expect.h"

void main() {
    wait(1);
    expect_str(file_for_screen("bare", -1), "bare.jpg");
    expect_str(file_for_screen("numbered", 3), "numbered3.jpg");
    expect_str(file_for_screen("own.png", -1), "own.png");
    wait(1);
    file_for_screen("first", 1);
    file_for_screen("shot.gif", -1);
    file_for_screen("second", 2);
    wait(2);
    diag("\ndone");
    sys_exit(NULL);
}
