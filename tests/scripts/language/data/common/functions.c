// Calls, recursion, conventions, function pointers and statics.
#include "check.h"

// Calls are tested through their results: a wrong argument order, size or cleanup of the stack
// shows up in a number. This declaration comes first because is_even and is_odd call each other.
int is_odd(int n);
int is_even(int n) { if (n == 0) return 1; return is_odd(n - 1); }
int is_odd(int n) { if (n == 0) return 0; return is_even(n - 1); }

int fibonacci(int n) { if (n < 2) return n; return fibonacci(n - 1) + fibonacci(n - 2); }
// Arguments of five types, so each must be found at its own size: 1 + 0.5 * 4 - 2 * 4 = -5.
double mix(char a, double b, short c, float d, int e) { return a + b * c - d * e; }
int __stdcall difference(int a, int b) { return a - b; }
int add(int a, int b) { return a + b; }
int multiply(int a, int b) { return a * b; }
double half(double x) { return x / 2; }

int next_id(void) {
    // Both keep their values between calls, and calls starts at zero: the first call gives 100 +
    // 1, the second 101 + 2.
    static int id = 100, calls;
    calls++;
    id += calls;
    return id;
}

#define TEN(p) double p##0, double p##1, double p##2, double p##3, double p##4, double p##5, double p##6, double p##7, double p##8, double p##9
#define VALUES(n) n, n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, n + 8, n + 9
// Takes 320 bytes of arguments and reads from the first to the last: 0 + 15 * 29 - 39.
double forty(TEN(a), TEN(b), TEN(c), TEN(d)) { return a0 + b5 * c9 - d9; }

int large_frame(int seed) {
    // The block takes 80000 bytes, many pages of stack, which Windows commits as they are touched
    // in order. With seed 2 the result is 2 + 20001 + 2.
    int i, block[20000];
    for (i = 0; i < 20000; i++) block[i] = seed + i;
    return block[0] + block[19999] + seed;
}

int (*operation)(int, int);

void run() {
    int i, constant = 3;
    int (*local_operation)(int a, int b);
    int e = 2;

    topic("calls");
    check(610, fibonacci(15));
    check(1, is_odd(7));
    check(-5, mix(1, 0.5, 4, 2, 4));
    check(17, add(multiply(2, add(1, 2)), add(5, multiply(2, 3))));
    for (i = 0; i < 3; i++) check(i - 2, difference(i, 2));
    check(15 * 29 - 39, forty(VALUES(0), VALUES(10), VALUES(20), VALUES(30)));
    check(20005, large_frame(2));

    topic("pointers to functions");
    operation = add;
    local_operation = multiply;
    check(7, operation(3, 4));
    check(12, local_operation(3, 4));
    operation = local_operation;
    check(30, operation(5, 6));

    topic("statics");
    check(101, next_id());
    check(103, next_id());

    topic("ignored results");
    // 32-bit x86 returns a double in one of eight x87 registers. Ten results left there would
    // overflow them and spoil the half(3) that follows.
    for (i = 0; i < 10; i++) half(i);
    check(1.5, half(3));

    topic("names that look like something else");
    // Here e is a variable; e+1 must not be read as the exponent of a number.
    check(3, e+1);
    check(1, e-1);
    check(5, constant + 2);
}
