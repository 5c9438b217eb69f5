// Prototypes bind to the exports of plugins of either generation, and pragmas load more and add folders.
//@ plugin legacy
//@ plugin current as extra/current.dll
//@ write mine/note.txt found
//@ log legacy.dll opened
//@ log extra\current.dll opened
#include "expect.h"
#define PRAGMA_PLUGIN "extra\\current.dll";
#define PRAGMA_PATH "mine";

var times_fps_min(var factor);
var legacy_root_of_fps_min();
int legacy_is_pointer(char* name);
var legacy_call(char* name, var a, var b);

var difference(var a, var b) { return a - b; }

void main() {
    expect(times_fps_min(2.5), 10);
    expect(legacy_root_of_fps_min(), 2);
    expect(legacy_is_pointer("my"), 1);
    expect(legacy_is_pointer("time_step"), 0);
    expect(legacy_is_pointer("nonsense"), -1);
    expect(legacy_call("difference", 7, 2), 5);
    expect_true(file_load("note.txt", NULL, NULL) != NULL);
    sys_exit(NULL);
}
