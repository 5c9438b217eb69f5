// A demo starter without a file name ends the demo that runs, and starts none.
#include "expect.h"

void main() {
    expect(sys_record("stopped.rec", 0), 1);
    expect(record_mode, 1);
    expect(sys_record(NULL, 0), 0);
    expect(record_mode, 0);
    wait(2);
    expect(sys_replay("stopped.rec"), 1);
    expect(record_mode, 2);
    expect(sys_replay(NULL), 0);
    expect(record_mode, 0);
    sys_exit(NULL);
}
