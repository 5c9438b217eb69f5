// A file is read once, whichever spelling of its name an include gives: either case, either slash, doubled slashes,
// "." and "..", the host's folder through %EXE_DIR% or through the angle form.
//@ write lib/tool.h "#ifdef TOOL\nsecond_time\n#endif\n#define TOOL 7\n"
#include "expect.h"
#include "%EXE_DIR%include\runtime.h"
#include "%EXE_DIR%INCLUDE/Engine_Records.h"
#include "%EXE_DIR%include\..\include\engine.h"
#include <RUNTIME.H>
#include <Include\ENGINE_KEYS.H>
#include "lib/tool.h"
#include "LIB\TOOL.H"
#include "lib//tool.h"
#include "lib\.\tool.h"
#include "lib\..\lib\tool.h"
#define PRAGMA_PATH "./Lib"
#include "tool.h"

void main() {
    expect(TOOL, 7);
    sys_exit(NULL);
}
