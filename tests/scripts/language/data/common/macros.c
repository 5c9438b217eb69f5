// Macros, conditional sections and includes, in running code.
#include "check.h"
#include "macros.h"
#include "macros.h"

// Macros are expanded in running code, and the checks look at the values that come out.
#define SQUARE(x) ((x) * (x))
#define GLUE(a, b) a##b
#define TWICE(statement) { statement; statement; }
#define LIMIT SQUARE(BASE + 1) // 16

int table[BASE];

void run() {
    // SQUARE without a parenthesis after it is no macro call, so it can name a variable.
    int GLUE(cou, nt) = 0, SQUARE = 6;

    topic("expansion");
    check(16, LIMIT);
    check(81, SQUARE(SQUARE(BASE)));
    check(12, _sizeof(table));
    check(4, strlen("BASE"));
    // The comma inside larger() does not split the argument, which spans two lines; 2 is added
    // twice.
    TWICE(count += larger(1,
                          2))
    check(4, count);
    check(7, SQUARE + 1);

    topic("sections");
#ifdef BASE
#undef BASE
#ifndef BASE
    count = 1;
#else
    count = 2;
#endif
#else
    count = 3;
#endif
    check(1, count);
}
