// An obstacle is met as its hull, turned with it: a standard hull for NARROW or FAT alone, else its own MIN and MAX.
//@ fixture room.wmb
//@ fixture cube.mdl
include <expect.wdl>;

entity* mover;
entity* obstacle;

// Sends the mover 200 units along x from 100 units before the obstacle's centre, and gives the distance it went.
function run_into() {
    mover.x = obstacle.x - 100;
    mover.y = obstacle.y;
    mover.z = obstacle.z;
    return(c_move(mover, nullvector, vector(200, 0, 0), 0));
}

function make_fat(e) {
    my = e;
    my.narrow = off;
    my.fat = on;
}

function main() {
    level_load("room.wmb");
    wait(1);
    // A cube of 32 gets the narrow hull of -16 to 16.
    mover = ent_create("cube.mdl", vector(-300, 0, 100), NULL);
    obstacle = ent_create("cube.mdl", vector(0, 0, 100), NULL);
    expect(obstacle.narrow, on);
    expect(run_into(), 68 - 3 / 1024);

    // FAT alone: the fat hull reaches 32 to each side.
    make_fat(obstacle);
    expect(run_into(), 52 - 3 / 1024);

    // Both flags: the obstacle's own box, here 40 to each side; and a box that is not centred keeps its offset.
    obstacle.narrow = on;
    obstacle.min_x = -40;
    obstacle.max_x = 40;
    obstacle.min_y = -40;
    obstacle.max_y = 40;
    obstacle.min_z = -40;
    obstacle.max_z = 40;
    expect(run_into(), 44 - 3 / 1024);
    obstacle.min_x = -20;
    expect(run_into(), 64 - 3 / 1024);

    // The box turns with the obstacle: long along x, it is met by its narrow side when it has turned by 90 degrees.
    obstacle.min_x = -60;
    obstacle.max_x = 60;
    obstacle.min_y = -10;
    obstacle.max_y = 10;
    expect(run_into(), 24 - 3 / 1024);
    obstacle.pan = 90;
    expect(run_into(), 74 - 3 / 1024);
    obstacle.pan = 0;

    // c_setminmax gives the obstacle both flags and the box of its shape.
    expect(c_setminmax(obstacle), 1);
    expect(obstacle.max_x, 16);
    expect(run_into(), 68 - 3 / 1024);

    // The gap between a fat one and a narrow one does not depend on which of them moves.
    make_fat(obstacle);
    expect(run_into(), 52 - 3 / 1024);
    make_fat(mover);
    obstacle.narrow = on;
    obstacle.fat = off;
    expect(run_into(), 52 - 3 / 1024);

    // A ray meets the hull as well.
    make_fat(obstacle);
    mover.y = 300;
    me = NULL;
    you = NULL;
    expect(c_trace(vector(-100, 0, 100), vector(100, 0, 100), 0), 68);
    expect_true(you == obstacle);
    expect_near(target.x, -32, 0.01);

    // A turn that would take a long entity into the fat hull, but not into the obstacle's model, is refused.
    mover.narrow = on;
    mover.min_x = -64;
    mover.max_x = 64;
    mover.x = 0;
    mover.y = -90;
    mover.z = 100;
    expect(c_rotate(mover, vector(90, 0, 0), 0), 0);
    expect(mover.pan, 0);
    obstacle.fat = off;
    obstacle.narrow = on;
    expect(c_rotate(mover, vector(90, 0, 0), 0), 1);
    sys_exit(NULL);
}
