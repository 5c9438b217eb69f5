// The system functions that need Quill: raw memory, files in memory, and variables by name.
//@ write extra/note.txt found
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

void main() {
    small_pointer();
    memory();
    expect_true(sys_malloc(-1) == NULL);
    variables_by_name();
    expect_true(sys_active("no window has this title") == 0);
    sys_exit(NULL);
}
