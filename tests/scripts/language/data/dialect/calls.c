// Overloads, arguments that are passed by address, function members and interfaces.
#include "check.h"

// A structure given to a pointer parameter is passed by its address, and a dot works on a pointer
// as an arrow does. The checks read back what the called functions wrote, then do the same for
// functions kept in members and for an interface with a method table. Later checks use values that
// fill() left in v and actor.
typedef struct { fixed x, y, z; } Vector;
typedef struct { int id; fixed x, y, z; Vector* target; int handler(int); } Actor;

int kind(long x) { return 1; }
int kind(char* x) { return 2; }
int kind(double x) { return 3; }
int kind(fixed x) { return 4; }
// The number of arguments decides first: kind(x, f) comes here although neither argument is a
// long.
int kind(long x, long y) { return 5; }

void fill(Vector* v, fixed value) { v.x = value; v.y = value * 2; v->z = value * 3; }
void increment(int* n) { *n += 1; }
// An int variable given to a char* passes its value, not its address, so address(n) gives 2.
int address(char* p) { return p; }
int second(int, int wanted) { return wanted; }
int negate(int x) { return -x; }

typedef struct { int __stdcall Add(void* self, int amount); int __stdcall Get(void* self); } Methods;
typedef interface Counter { Methods* lpVtbl; } ICounter;
// lpVtbl must stay the first member, as in ICounter, because run() uses the address of a Tally as
// an ICounter*.
typedef struct { Methods* lpVtbl; int total; } Tally;
typedef struct { ICounter* counter; } Owner;
int __stdcall tally_add(Tally* self, int amount) { return self.total += amount; }
int __stdcall tally_get(Tally* self) { return self.total; }

void run() {
    Actor actor, *me = &actor;
    Vector v, path[2];
    int n = 1, counts[2];
    fixed x = 1;
    float f = 1;

    topic("overloads");
    check(1, kind(1));
    check(2, kind("text"));
    check(3, kind(1.5));
    check(3, kind(f));
    check(4, kind(x));
    check(5, kind(x, f));

    topic("by address");
    fill(v, 1); check(3, v.z);
    // Passes the address of actor.x. The x, y and z of Actor lie in the same order as in Vector,
    // so fill() sets them to 2, 4 and 6.
    fill(me.x, 2); check(4, actor.y);
    fill(path[1], 3); check(9, path[1].z);
    increment(n); check(2, n);
    counts[1] = 5; increment(counts[1]); check(6, counts[1]);
    check(2, address(n));
    check(7, second(6, 7));

    topic("a dot on a pointer");
    me.target = &v;
    check(2, me.target.y);
    check(2, (me.target).y);
    check(6, (*me).z);

    topic("function members");
    actor.handler = negate;
    check(-3, me->handler(3));
    check(-4, actor.handler(4));

    topic("interfaces");
    Methods methods;
    Tally tally;
    Owner owner;
    ICounter* counter = &tally;
    methods.Add = tally_add;
    methods.Get = tally_get;
    tally.lpVtbl = &methods;
    tally.total = 10;
    owner.counter = counter;
    // The call goes through lpVtbl and passes counter as self, so one argument is written for two
    // parameters: 10 + 5. In the next line the table is named outright, and self must be given.
    check(15, counter->Add(5));
    check(15, counter->lpVtbl->Get(counter));
    // Get gives 15, so 16 is added to the 15.
    check(31, owner.counter->Add(counter->Get() + 1));
}
