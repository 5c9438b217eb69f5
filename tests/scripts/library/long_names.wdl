// A file name longer than a path may be is cut the same way by every file function, so that what one of them made
// the others find. A numbered save loses letters of its name, never its number, so that each number keeps a file of
// its own.
include <expect.wdl>;

string long_name;
string short_name = "short.txt";
var file;
var i;
var saved;

function main() {
    i = 0;
    while (i < 30) {
        str_cat(long_name, "abcdefghij");
        i += 1;
    }
    file = file_open_write(long_name);
    expect_true(file != 0);
    file_str_write(file, "kept");
    file_close(file);

    file = file_open_read(long_name);
    expect_true(file != 0);
    expect(file_length(file), 4);
    file_close(file);

    expect_true(file_rename(long_name, short_name) != 0);
    expect_true(file_rename(short_name, long_name) != 0);
    expect_true(file_delete(long_name) != 0);
    expect(file_open_read(long_name), 0);

    saved = 1;
    expect(game_save(long_name, 1, SV_VARS), 1);
    saved = 2;
    expect(game_save(long_name, 2, SV_VARS), 1);
    saved = 0;
    expect(game_load(long_name, 1), 1);
    expect(saved, 1);
    expect(game_load(long_name, 2), 1);
    expect(saved, 2);
    sys_exit(NULL);
}
