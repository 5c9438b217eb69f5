// Included twice by macros.c.
#ifndef MACROS_H
#define MACROS_H

#define BASE 3

int larger(int a, int b) {
    if (a > b) return a;
    return b;
}

#endif
