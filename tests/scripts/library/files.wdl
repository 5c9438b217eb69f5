// The functions on files.
//@ write fields.txt "12,abc;x"
//@ write lines.txt "\r\n#5 x\r\nlong field\none\ntwo;aab-"
//@ box ok Error E1514: Invalid pointer or handle in main
//@ box ok Malfunction W1518: Can't find file missing.txt
//@ file numbers.txt is "1 10 1.500 -0.100 end!"
//@ file copy.txt absent
//@ file moved.txt is "12,abc;x"
//@ file fields.txt absent
include <expect.wdl>;

string field;
string short = "1234";
var file;

function main() {
    file = file_open_write("numbers.txt");
    file_var_write(file, sinv(90));
    file_var_write(file, cycle(370, 0, 360));
    expect(file_var_write(file, 1.5), 6);
    file_var_write(file, -0.1);
    file_close(file);
    expect(file_asc_write(file, 65), 0);

    file = file_open_append("numbers.txt");
    expect(file_var_read(file), 1);
    file_str_write(file, "end");
    file_asc_write(file, 33);
    expect(file_length(file), 22);
    expect(file_seek(file, 5, 0), 0);
    expect(file_var_read(file), 1.5);
    expect(file_var_read(file), -0.1);
    expect(file_seek(file, 0, 4), 18);
    expect(file_var_read(file), 0);
    expect(file_chr_read(file, short), 3);
    expect_str(short, "end");
    expect(file_asc_read(file), 33);
    expect(file_asc_read(file), -1);

    file = file_open_read("fields.txt");
    expect(file_str_read(file, field), 2);
    expect(file_str_read(file, field), 5);
    expect_str(field, "abc;x");
    expect(file_str_read(file, field), -1);
    file_close(file);

    file = file_open_game("lines.txt");
    expect(file_str_read(file, field), 4);
    expect(str_to_asc(field), 35);
    expect(file_str_read(file, short), 10);
    expect_str(short, "long");
    expect(file_str_readto(file, field, ";", 5), 7);
    expect_str(field, "one\nt");
    expect(file_find(file, "ab"), 3);
    expect_true(file_find(file, "ab") < 0);

    expect_true(file_cpy("copy.txt", "fields.txt"));
    expect_true(file_rename("copy.txt", "moved.txt"));
    expect_true(file_delete("fields.txt"));
    expect(file_delete("fields.txt"), 0);
    expect(file_open_read("missing.txt"), 0);
    warn_level = 3;
    expect(file_open_read("missing.txt"), 0);
    sys_exit(NULL);
}
