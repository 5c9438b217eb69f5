// The block of an engine object is captured as text, and the engine has read it before main starts.
#include "expect.h"

PANEL* p = { pos_x = 10; /* } */ }

void main() {
    expect(p.pos_x, 10);
    sys_exit(NULL);
}
