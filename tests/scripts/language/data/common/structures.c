// Structures: layout, members by every route, and linked data.
#include "check.h"

typedef struct { float x, y; } Point;
typedef struct Node { int value; struct Node* next; } Link;
// 1 + 4 + 2 + 8 = 15 bytes, with real at offset 7.
struct Packed { char tag; int number; short half; double real; };
struct OnlyInACast { int first, second; };

// 6 for the name, 16 for bounds, 24 for cells, 4 for the pointer and 32 for corners make 82 bytes.
struct Shape {
    char name[6];
    struct Box { Point low, high; } bounds;
    int cells[2][3], *marked;
    Point corners[4];
};

struct Shape shapes[2];
// The address of a member two levels down in the second element; run() reads through it what it
// stores by name.
float* to_member = &shapes[1].bounds.high.y;

float width(struct Box* box) { return box->high.x - box->low.x; }

// Returns the new head, which the caller must keep in place of the old one. The nodes belong to
// the caller, and run() frees them.
Link* prepend(Link* list, int value) {
    Link* node = malloc(_sizeof(Link));
    node->value = value;
    node->next = list;
    return node;
}

void run() {
    struct Packed packed;
    struct Shape* shape = &shapes[1];
    Link *list = 0, *node;
    int i, pair[2];

    topic("layout");
    check(15, _sizeof(struct Packed));
    check(7, (int)&packed.real - (int)&packed);
    check(82, _sizeof(struct Shape));
    check(24, _sizeof(shape->cells));
    check(8, _sizeof(shapes[0].bounds.low));
    pair[1] = 9;
    // Reads the array as a structure: second lies four bytes in, where pair[1] is.
    check(9, ((struct OnlyInACast*)pair)->second);

    topic("members");
    packed.tag = 'p'; packed.number = -1; packed.half = 300; packed.real = 0.5;
    packed.tag++; packed.half *= 2; packed.real -= 2;
    check('q', packed.tag);
    check(-1, packed.number);
    check(600, packed.half);
    check(-1.5, packed.real);

    topic("nesting");
    shape->bounds.low.x = 1.5;
    (*shape).bounds.high.x = 4;
    shapes[1].bounds.high.y = 8;
    check(2.5, width(&shape->bounds));
    check(8, *to_member);
    check(8, (&shape->bounds)->high.y);
    for (i = 0; i < 4; i++) shape->corners[i].y = i * i;
    check(9, shapes[1].corners[3].y);
    shape->cells[1][2] = 12;
    shape->marked = &shape->cells[1][2];
    *shape->marked += 1;
    check(13, shapes[1].cells[1][2]);
    check(13, (shape->marked)[0]);
    shape->name[5] = 'z';
    check('z', shapes[1].name[5]);
    check('z', ((char*)&shape->name)[5]);
    // The first element is still zero, so the writes to the second did not land in it.
    check(0, shapes[0].corners[3].y);

    topic("list");
    for (i = 1; i <= 4; i++) list = prepend(list, i);
    check(2, list->next->next->value);
    check(3, (list->next)->value);
    for (i = 0; list; list = node) {
        i = i * 10 + list->value;
        // The next node must be read before free() releases this one. The list runs 4, 3, 2, 1, so
        // i grows to 4321.
        node = list->next;
        free(list);
    }
    check(4321, i);
}
