// SOUND definitions: a defined sound plays, and a file of another kind is refused with the file's name.
//@ without -NS
//@ fixture tone.wav
//@ again
//@ write bad.wdl SOUND text_snd, "tone.txt";
//@ main bad.wdl
//@ log Wrong typ tone.txt text_snd invalid file
//@ box ok Startup failure
//@ status 1
include <expect.wdl>;

SOUND tone_snd, "tone.wav";

function main() {
    expect_true(snd_play(tone_snd, 100, 0) != 0);
    sys_exit(NULL);
}
