// The functions on strings and handles.
//@ box ok Malfunction W1504: Negative argument in main
//@ box ok Error E1515: Invalid arguments in main
include <expect.wdl>;

string short = "12345";
string growing;
string* made;
var kept;

function main() {
    expect_str(str_cpy(short, "abcdefgh"), "abcde");
    expect_str(str_clip(short, 2), "cde");
    expect_str(str_cat(short, short), "cdecd");
    expect_str(str_trunc(short, 4), "c");
    expect_str(str_upr(short), "C");
    expect_str(str_lwr(short), "c");
    expect_str(_str("plain"), "plain");
    expect(str_cursor(short), 0);
    expect_str(str_trunc(short, 9), "");
    expect_str(str_for_asc(short, 65), "A");
    expect(str_clip(short, -1), 0);

    expect(str_len(str_cpy(growing, str_cpy(short, "##99"))), 99);
    expect(str_len(str_cat(growing, growing)), 198);
    expect(str_len(str_cpy(growing, growing)), 198);
    str_cpy(growing, "");
    str_cat_num(growing, "%05.1f%%", 2.5);
    expect_str(str_cat_num(growing, " %s", 1), "002.5% %s");

    expect(str_cmp("Hello", "hello"), 0);
    expect(str_cmpi("Hello", "hello"), 1);
    expect(str_cmpi("Hello", "he"), 0);
    expect(str_cmpni("Hello", "HE") + str_cmpni("He", "hello"), 2);
    expect(str_stri("Hello", "LL"), 3);
    expect(str_stri("Hello", NULL), 0);
    expect(str_len(NULL), 0);

    expect_str(str_for_num(NULL, 1.5), "1.500");
    expect_str(MESSAGE, "1.500");
    expect_str(str_for_num(growing, -2), "-2");
    expect_str(str_for_int(growing, str_to_int(" -12abc")), "-12");
    expect_str(str_for_float(growing, 0.25), "0.250000");
    expect(str_to_num(" -.5e1x"), -5);
    expect(str_to_num("0x10"), 0);
    expect(str_to_num("x12"), 0);
    expect(str_to_asc("A"), 65);

    made = str_create("made");
    kept = handle(made);
    expect_str(ptr_for_handle(kept), "made");
    expect_str(ptr_first(short), "made");
    str_remove(made);
    expect(ptr_for_handle(kept), 0);
    expect(str_remove(APP_NAME), 0);
    sys_exit(NULL);
}
