// Keys typed faster than the frames go all reach a text input, from the first on: a string of a fixed size keeps as
// many as its room holds, and a growable one takes them all.
//@ desktop
//@ video
include <expect.wdl>;

string fixed[8];
string grows;

function type_into_fixed() {
    wait(2);
    sys_message("abcdefghijklmnop[enter]");
}

function type_into_growable() {
    wait(2);
    sys_message("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ[enter]");
}

function main() {
    type_into_fixed();
    inkey(fixed);
    expect(result, 13);
    expect_str(fixed, "abcdefg");

    type_into_growable();
    inkey(grows);
    expect(result, 13);
    expect_str(grows, "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ");
    sys_exit(NULL);
}
