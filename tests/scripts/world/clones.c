// An entity that takes its own copy of its model's skins shares the vertices still; one with its own mesh does not.
//@ fixture cube.mdl
//@ fixture sprite.bmp
#include "expect.h"

void main() {
    level_load(NULL);
    ENTITY* own = ent_create("cube.mdl", NULL, NULL);
    ENTITY* other = ent_create("cube.mdl", NULL, NULL);
    BMAP* first = ent_getskin(other, 1);
    expect_true(first != NULL);
    expect(ent_cloneskin(own), 1);
    BMAP* black = bmap_createblack(8, 8, 32);
    ent_setskin(own, black, 1);
    expect_true(ent_getskin(own, 1) == black && ent_getskin(other, 1) == first);

    VertexInfo* vertex = ent_getvertex(own, NULL, 1);
    vertex.x = 40;
    vertex.mesh_vertex = NULL;
    ent_setvertex(own, vertex, 1);
    VertexInfo* seen = ent_getvertex(other, NULL, 1);
    expect(seen.x, 40);
    expect(ent_clone(own), 1);
    vertex = ent_getvertex(own, NULL, 1);
    vertex.x = 50;
    vertex.mesh_vertex = NULL;
    ent_setvertex(own, vertex, 1);
    seen = ent_getvertex(own, NULL, 1);
    expect(seen.x, 50);
    seen = ent_getvertex(other, NULL, 1);
    expect(seen.x, 40);

    // A sprite has no mesh whose skins could be copied.
    expect(ent_cloneskin(ent_create("sprite.bmp", NULL, NULL)), 0);
    sys_exit(NULL);
}
