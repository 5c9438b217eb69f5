// Entities as a Quill program sees them: the record's fields, vertices, and a saved game with a waiting action.
//@ fixture cube.mdl
//@ fixture walker.mdl
//@ fixture room.wmb
//@ log loaded
#include "expect.h"

var score, loads_n;
var* block;

// Keeps z equal to start + skill1 and raises both by 1 per frame, which check_after_load relies
// on.
void rise() {
    var start = my.z;
    while (1) {
        my.z += 1;
        my.skill1 = my.z - start;
        wait(1);
    }
}

void vanish() {
    while (1) {
        wait(1);
        ent_remove(my);
    }
}

void edit_vertices() {
    VertexInfo info;
    float* vertices;
    short* indices;
    ent_clone(you);
    expect_true(ent_getvertex(you, &info, 25) == NULL);
    ent_getvertex(you, &info, 1);
    expect(info.x, 16);
    info.x = 40;
    info.mesh_vertex = NULL;
    ent_setvertex(you, &info, 1);
    VertexInfo* shared = ent_getvertex(you, NULL, 0);
    expect(shared.x, 40);
    // level_ent comes from the same model file but keeps 16, since ent_clone gave you a mesh of
    // its own.
    shared = ent_getvertex(level_ent, NULL, 1);
    expect(shared.x, 16);
    expect(ent_buffers(you, 0, 0, &vertices, &indices, NULL), 12);
    expect(vertices[0], 40);
    expect(ent_buffers(you, 0, 4, NULL, NULL, NULL), 0);
}

void loaded() { loads_n += 1; }

void check_after_load() {
    while (!loads_n) wait(1);
    diag("\nloaded");
    expect(score, 5);
    expect(block[1], 8);
    expect_str(level_name, "cube.mdl");
    expect(ent_frames(player), 5);
    var climbed = player.skill1;
    wait(2);
    // With climbed at 4, two more frames give skill1 6 and z 106.
    expect(player.skill1, climbed + 2);
    expect(player.z, 100 + climbed + 2);
    sys_exit(NULL);
}

void forget_and_load() {
    wait(1);
    // The save holds this function suspended in its wait, so after the load it resumes here;
    // without the return it would load again and again.
    if (loads_n) return;
    // Cleared so that the 5 and 8 checked after the load can come only from the save.
    score = 0;
    block[1] = 0;
    level_load("room.wmb");
    ent_remove(level_ent);
    expect(ent_type(level_ent), 2);
    game_load("game", 1);
}

void main() {
    level_load("cube.mdl");
    expect_true(level_ent == ent_next(NULL));
    you = ent_create("cube.mdl", NULL, NULL);
    edit_vertices();
    ent_create("cube.mdl", NULL, vanish);

    player = ent_create("cube.mdl", vector(0, 0, 100), rise);
    player.type = "walker.mdl";
    wait(2);
    expect_str(player.type, "WALKER.MDL");

    score = 5;
    block = sys_malloc(12);
    block[1] = 8;
    // Registers the 12 bytes with the save, which is how block[1] gets its 8 back.
    add_struct(block, 12);
    on_load = loaded;
    // Both calls return at their first wait, so the save below runs in the same frame and catches
    // both tasks suspended.
    check_after_load();
    forget_and_load();
    expect(game_save("game", 1, SV_ALL - SV_INFO), 1);
}
