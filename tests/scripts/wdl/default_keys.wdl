// What the built-in script has put on F5, F6 and F12, and the instruction SCREENSHOT.
//@ video
//@ size shot_0.jpg 800 600
//@ size shot_1.jpg 1024 768
//@ size still3.jpg 1024 768
include <expect.wdl>;

function main() {
    wait(1);
    on_f6();
    wait(2);
    on_f5();
    expect(video_mode, 8);
    wait(1);
    on_f6();
    wait(2);
    screenshot "still", 3;
    wait(2);

    on_f12();
    expect(sound_vol + midi_vol, 100);
    on_f12();
    expect(sound_vol + midi_vol, 0);
    on_f12();
    expect(sound_vol * 1000 + midi_vol, 100050);
    on_esc();
}
