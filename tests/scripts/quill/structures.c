// Whole structures are assigned as in C: between variables, and through pointers on either side.
#include "expect.h"

typedef struct { char tag; long count; short small; } PACKED;

VECTOR global_vector;
PACKED packed_global;
long after_packed = 99;

void swap(PACKED* into, PACKED* from) {
    PACKED kept;
    kept = *into;
    *into = *from;
    *from = kept;
}

void main() {
    VECTOR v;
    VECTOR w;
    VECTOR* pv = &global_vector;
    v.x = 1;
    v.y = 2;
    v.z = 3;

    w = v;
    expect_vec(w, vector(1, 2, 3), 0);
    *pv = v;
    expect_vec(global_vector, vector(1, 2, 3), 0);
    global_vector.y = 20;
    w = *pv;
    expect(w.y, 20);
    expect(v.y, 2);

    // A packed structure of seven bytes copies seven, not the eight that its global takes.
    expect(sizeof(PACKED), 7);
    PACKED local;
    local.tag = 'a';
    local.count = 1234567;
    local.small = 500;
    packed_global = local;
    expect(packed_global.count, 1234567);
    expect(packed_global.small, 500);
    expect(after_packed, 99);

    PACKED other;
    other.tag = 'b';
    other.count = 7;
    other.small = 8;
    swap(&other, &packed_global);
    expect(other.count, 1234567);
    expect(packed_global.tag, 'b');
    expect(packed_global.small, 8);
    sys_exit(NULL);
}
