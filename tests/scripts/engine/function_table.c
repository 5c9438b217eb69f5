// The script function table as a plugin walks it: every row, each name with the library's own function, and the WDL
// argument kinds of some rows.
//@ plugin table_reader
#include "expect.h"

int table_rows();
char* table_name(int row);
void* table_function(int row);
int table_count(int row);
int table_kinds(int row);
void* library_export(char* name);

// A row whose name the table holds twice, or -1 for none.
int twice_a;
int twice_b;

void every_row() {
    int row;
    int unresolved = 0;
    int foreign = 0;
    int rows = table_rows();
    twice_a = -1;
    twice_b = -1;
    for (row = 0; row < rows; row++) {
        char* name = table_name(row);
        void* function = table_function(row);
        // A plugin's look-up ignores case and takes the first row; rows that it cannot tell apart share a function.
        // Quill evaluates both sides of || and &&, so nothing here leans on the left one.
        if (engine_getfunc(name) != function || function == NULL) {
            unresolved++;
            diag("\nunresolved ");
            diag(name);
        }
        if (name[0] > 'Z') {
            if (library_export(name) != function) {
                foreign++;
                diag("\nnot the export ");
                diag(name);
            }
        }
        if (row > 0) {
            if (strcmp(name, table_name(row - 1)) == 0) {
                if (twice_a < 0) twice_a = row; else twice_b = row;
            }
        }
    }
    expect(rows, 467);
    expect(unresolved, 0);
    expect(foreign, 0);
    expect_true(twice_b > twice_a);
    if (twice_a >= 0) expect_str(table_name(twice_a), "engine_getvar");
    if (twice_b >= 0) expect_str(table_name(twice_b), "ent_nextlight");
}

int row_of(char* name) {
    int row;
    int rows = table_rows();
    for (row = 0; row < rows; row++) {
        if (strcmp(table_name(row), name) == 0) return row;
    }
    return -1;
}

// How WDL compiles a call: the argument count times 0x10000, plus the kinds of the arguments, two bits each from the
// lowest (1 a value, 2 an address); -1 for a name that has no row.
int wdl_call(char* name) {
    int row = row_of(name);
    if (row < 0) return -1;
    return table_count(row) * 0x10000 + table_kinds(row);
}

void kinds() {
    expect(wdl_call("vec_set"), 0x2000A);
    expect(wdl_call("vec_scale"), 0x20006);
    expect(wdl_call("ent_create"), 0x30019);
    expect(wdl_call("c_move"), 0x40069);
    expect(wdl_call("vec_for_vertex"), 0x30016);
    expect(wdl_call("mat_scale"), 0x40056);
    expect(wdl_call("random"), 0x10001);
    expect(wdl_call("timer"), 0);
    expect(wdl_call("SCAN_ENTITY"), 0x2000A);
    expect(wdl_call("content"), 0x10002);
    expect(wdl_call("ENT_CONTENT"), 0x20009);
    expect(wdl_call("ent_getdecal"), 0x30015);
    // Rows that WDL calls without arguments.
    expect(wdl_call("snd_buffer"), 0);
    expect(wdl_call("draw_quad"), 0);
}

void main() {
    every_row();
    kinds();
    // Exported and known to Quill, but no row.
    expect_true(engine_getfunc("phent_setwater") == NULL);
    expect_true(library_export("phent_setwater") != NULL);
    sys_exit(NULL);
}
