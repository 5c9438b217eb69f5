// sys_message types into the engine's own window as the user would: the key's event runs.
//@ desktop
//@ video
#include "expect.h"

var hits;
void count_a() { hits += 1; }

void main() {
    on_a = count_a;
    wait(2);
    sys_message("[Shift-]a");
    wait(2);
    expect(hits, 1);
    expect(key_lastpressed, 30);
    sys_message("[Click 0]x[nothing]");
    wait(2);
    expect(key_lastpressed, 45);
    sys_exit(NULL);
}
