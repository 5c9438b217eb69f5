// A quoted include is found through PRAGMA_PATH and read once; an error in it names that file and its line.
//@ write lib/tool.c "#ifdef TOOL\nsecond_time\n#endif\n#define TOOL 7\n"
//@ again
//@ write lib/tool.c "#define TOOL 7\n\nint tool = nope;\n"
//@ status 1
//@ file tsmerr.txt has Error in  'lib\tool.c' line 3: 'nope' undeclared identifier
#include "expect.h"
#define PRAGMA_PATH "lib"
#include "tool.c"
#include "tool.c"

void main() {
    expect(TOOL, 7);
    sys_exit(NULL);
}
