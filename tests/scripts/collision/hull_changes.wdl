// A standing obstacle is met by its new hull from the next frame on, whether its hull flags, the standard hulls or its
// own MIN and MAX changed. The ray passes beside the cube's own box, so only a hull that reaches it is hit.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* obstacle;
entity* hit;

// Gives the distance to what the ray met, and leaves that in `hit`.
function ray_beside() {
    me = NULL;
    you = NULL;
    var distance;
    distance = c_trace(vector(-100, -6, 100), vector(100, -6, 100), 0);
    hit = you;
    return(distance);
}

function main() {
    level_load("room.wmb");
    wait(1);
    // A cube of 32 at y = 20: its own box and the narrow hull span y = 4 to 36.
    obstacle = ent_create("cube.mdl", vector(0, 20, 100), NULL);
    wait(1);
    expect(obstacle.narrow, on);
    expect(ray_beside(), 0);

    // FAT alone: the fat hull reaches down to y = -12.
    my = obstacle;
    my.narrow = off;
    my.fat = on;
    wait(1);
    expect(ray_beside(), 68);
    expect_true(hit == obstacle);
    my.fat = off;
    my.narrow = on;
    wait(1);
    expect(ray_beside(), 0);

    // A wider narrow hull, of a standing entity that keeps its flags.
    hull_narrowmin.y = -40;
    wait(1);
    expect(ray_beside(), 84);
    // Narrowed for one move of its own, one unit on, and widened again within the frame: the obstacle must not stay
    // linked by the hull of that move.
    hull_narrowmin.y = -16;
    expect(c_move(my, nullvector, vector(1, 0, 0), IGNORE_PASSABLE), 1);
    hull_narrowmin.y = -40;
    wait(1);
    expect(ray_beside(), 85);
    hull_narrowmin.y = -16;
    wait(1);
    expect(ray_beside(), 0);

    // Both flags: its own box, first reaching up by 30 and then down by 30, which leaves its furthest face as far out.
    my.fat = on;
    obstacle.max_y = 30;
    wait(1);
    expect(ray_beside(), 0);
    obstacle.min_y = -30;
    obstacle.max_y = 16;
    wait(1);
    expect(ray_beside(), 85);
    sys_exit(NULL);
}
