// An empty level shows the sky colour in every pixel, and the first frame leaves its marks in the log. Each frame copies
// DETAIL_SIZE into its second component.
//@ video
//@ area shot.png 0 0 800 600 all 0 0 128 0
//@ log "\n1st frame with"
//@ log " at "
include <expect.wdl>;

function main() {
    level_load("");
    detail_size = 7;
    wait(3);
    expect(detail_size.y, 7);
    file_for_screen("shot.png", -1);
    wait(2);
    sys_exit(NULL);
}
