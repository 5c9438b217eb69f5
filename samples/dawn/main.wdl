// A sky that turns from night to day and back, once a minute: the smallest game that shows something. Esc, or closing
// the window, ends it; F6 saves a screenshot.

var hour;  // 0 to 360 over one day

function main() {
    while (1) {
        hour = cycle(hour + time_step * 0.375, 0, 360);
        screen_color.red = 120 + 110 * sinv(hour);
        screen_color.green = 90 + 80 * sinv(hour);
        screen_color.blue = 140 + 100 * sinv(hour + 30);
        wait(1);
    }
}
