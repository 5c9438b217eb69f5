// The system functions that need Quill: raw memory, files in memory, and variables by name.
//@ write extra/note.txt found
//@ write list/first.dat 1
//@ write list/second.dat 22
//@ write list/empty.dat ""
//@ write lines.txt "\r\n#5 x\r\nlong field\none"
//@ box ok Error E1515: Invalid arguments in main
//@ log Malfunction W1501: Empty pointer in small_pointer
#include "expect.h"

var speed = 1.5;
int lives = 3;
float ratio = 0.25;
STRING* title = "old";

void memory() {
    int size;
    char* block = sys_malloc(8);
    expect(block[7], 0);
    strcpy(block, "inside");
    expect(add_buffer("virtual.txt", block, 6), 1);
    expect_str(file_load("virtual.txt", NULL, &size), "inside");

    add_folder("extra");
    expect_str(file_load("note.txt", NULL, &size), "found");
    expect(add_new(), 1);
    expect_true(file_load("note.txt", NULL, &size) == NULL);
    expect_true(file_load("virtual.txt", NULL, &size) == NULL);
    sys_free(block);
}

void ask(char* name, char* answer) {
    STRING* question = str_create(name);
    var_for_name(question);
    expect_str(question, answer);
}

void variables_by_name() {
    expect_true(var_for_name("speed = 2.25") == &speed);
    var_for_name("lives 7");
    var_for_name("ratio=-0.5");
    var_for_name("title = new name");
    ask("speed", "speed = 2.250");
    ask("lives", "lives = 7");
    ask("ratio", "ratio = -0.500000");
    ask("title", "title = new name");
    expect_true(var_for_name("nobody = 1") == NULL);
}

// A small number is no pointer, even where no compiler can tell.
void small_pointer() {
    VECTOR v;
    warn_level = 0;
    expect_true(vec_set(&v, (VECTOR*)5) == NULL);
    warn_level = 1;
}

// A text takes the items of a file, or the names of the files that are not empty, into its strings.
void texts_from_files() {
    TEXT* listed = txt_create(4, 1);
    expect(txt_for_dir(listed, "list\\*.dat"), 2);
    expect(str_cmpi(txt_str(listed, 0), "first.dat") + str_cmpi(txt_str(listed, 1), "first.dat"), 1);
    expect(txt_load(listed, "lines.txt"), 3);
    expect_str(txt_str(listed, 0), "#5 x");
    expect_str(txt_str(listed, 2), "one");
    txt_remove(listed);
}

void main() {
    small_pointer();
    texts_from_files();
    memory();
    expect_true(sys_malloc(-1) == NULL);
    variables_by_name();
    expect_true(sys_active("no window has this title") == 0);
    sys_exit(NULL);
}
