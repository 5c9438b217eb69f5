// Quill's stack takes a recursion far deeper than WDL's.
#include "expect.h"

int deepest;

void down(int n) {
    if (n > deepest) deepest = n;
    if (n < 10000) down(n + 1);
}

void main() {
    down(0);
    expect(deepest, 10000);
    sys_exit(NULL);
}
