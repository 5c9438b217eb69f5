// Conditions, loops, switches, labels and scopes.
#include "check.h"

// Each check pairs a jump or a branch with a number that a wrong target would change. An else
// belongs to the nearest if, so nearest_else(1, 0) gives 2 and (0, 0) skips both branches and
// gives 3.
int nearest_else(int a, int b) {
    if (a) if (b) return 1; else return 2;
    return 3;
}

int classify(int x) {
    int result = 0;
    switch (x * 2 + 1) {
        case 1:
        case 3: result = x + 10 * (x + 1); break;
        case 5:
            switch (x - 1) {
                case 0: result = -1; break;
                case 1: result = (x + 3) * 4; break;
            }
            // The inner breaks leave just the inner switch; without this one, x = 2 would run on
            // into case 7 and lose its 20.
            break;
        // Falls through to default: x = 3 gives 100 + 1.
        case 7: result = 100;
        default: result += 1;
    }
    return result;
}

int collatz(int n) {
    int steps = 0;
again:
    if (n == 1) goto done;
    if (n & 1) n = 3 * n + 1; else n /= 2;
    steps++;
    goto again;
done:
    return steps;
}

void run() {
    int i, j, n;

    topic("if");
    check(1, nearest_else(1, 1));
    check(2, nearest_else(1, 0));
    check(3, nearest_else(0, 0));

    topic("switch");
    check(10, classify(0));
    check(21, classify(1));
    check(20, classify(2));
    check(101, classify(3));
    check(1, classify(4));

    topic("loops");
    for (i = 0, j = 10; i < j; i++, j--);
    check(5, i);
    // Odd i are skipped, but continue still runs i++. Each even i up to 8 adds i to n, 0 + 2 + 4 +
    // 6 + 8 = 20, and i = 10 ends the loop.
    for (n = 0, i = 0;; i++) {
        if (i % 2) continue;
        if (i > 8) break;
        for (j = 0; j < 100; j++) {
            if (j == i) break;
            n++;
        }
    }
    check(20, n);
    n = 0;
    while (++n < 7);
    check(7, n);
    while (0) n = -1;
    do n++; while (0);
    check(8, n);
    do { if (n == 11) break; n++; } while (1);
    check(11, n);
    for (n = 0, i = 0; i < 5; i++) {
        switch (i) {
            // Here continue acts on the for loop and break on the switch, so 1 alone is left out:
            // 0 + 2 + 3 + 4 = 9.
            case 1: continue;
            case 3: break;
        }
        n += i;
    }
    check(9, n);

    topic("goto");
    check(111, collatz(27));

    topic("scopes");
    n = 1;
    {
        int n = 2;
        { double n = 0.5; check(0.5, n); }
        check(2, n);
    }
    check(1, n);
}
