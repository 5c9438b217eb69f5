// Structures that are defined in place, externs, and PRAGMA_ZERO.
#include "check.h"
#define PRAGMA_ZERO

// An object in braces is created together with the pointer that names it, and the members that it
// does not set are zero. The checks read such objects back, outside and inside functions, and then
// turn to the scope of an extern and to locals that start at zero.
typedef struct Item { int id; fixed weight; double price; char* label; char code[4]; int* stock; struct Item* next; int use(int); } Thing;

int triple(int x) { return 3 * x; }
int shelves[] = {4, 5};
void* early_address = triple;

Thing* last = { id = -1; }
// Here next takes the value of last, so last has to be defined first.
Thing* first = { id = 2 * 4; weight = 1.5; price = 3; label = "a;b"; code = "xyz"; stock = shelves; next = last; use = triple; }

extern fixed time_step;

int counted() {
    // The object is made once, not at each call: id goes from 10 to 11, then to 12.
    Thing* own = { id = 10; }
    return ++own.id;
}

// The parameter hides the extern, which is 5 when this is called with 7.
int hidden(int time_step) { return time_step + 1; }

// Leaves -1 over 50 ints of stack, more than clean() uses, so locals there that were not zeroed
// would spoil its sum. Call it right before clean(), whose i and sum rely on starting at 0.
int dirty() { int i, block[50]; for (i = 0; i < 50; i++) block[i] = -1; }
int clean() { int i, sum, block[40]; for (; i < 40; i++) sum += block[i]; return sum + i; }

void run() {
    topic("members");
    check(8, first.id);
    check(1.5, first.weight);
    check(3, first.price);
    check(0, strcmp(first.label, "a;b"));
    check(0, strcmp(first.code, "xyz"));
    check(5, (first.stock)[1]);
    check(-1, first.next.id);
    check(21, first.use(7));
    check(1, early_address == triple);
    check(0, last.weight);

    topic("in a function");
    check(11, counted());
    check(12, counted());

    topic("externs");
    time_step = 2.5;
    time_step *= 2;
    check(8, hidden(7));
    { int time_step = 1; time_step++; }
    fixed* cell = &time_step;
    check(5, *cell);

    topic("zeroed locals");
    dirty();
    check(40, clean());
}
