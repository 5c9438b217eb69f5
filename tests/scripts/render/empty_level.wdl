// An empty level shows the sky colour in every pixel, and the first frame leaves its marks in the log.
//@ video
//@ area shot.png 0 0 800 600 all 0 0 128 0
//@ log "\n1st frame with"
//@ log " at "
include <expect.wdl>;

function main() {
    level_load("");
    wait(3);
    file_for_screen("shot.png", -1);
    wait(2);
    sys_exit(NULL);
}
