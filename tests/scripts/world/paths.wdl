// Walking, measuring and changing paths.
//@ fixture yard.wmb
//@ fixture door.wmb
//@ fixture cube.mdl
include <expect.wdl>;

var place[3];
var other[3];
var skills[6];
string square = "square";

action guard { wait(1); }

function main() {
    level_load("yard.wmb");
    my = ent_create("", NULL, NULL);
    // The nearest node in reach puts the entity on its path; where none is, path_scan leaves it without one. The older
    // scan looks for the first nodes of paths.
    my.x = 100;
    my.y = 95;
    expect_near(scan_path(my.x, vector(360, 0, 200)), 137.93, 0.01);  // the start of the nearest path
    expect(path_scan(my, my.x, nullvector, vector(360, 0, 10)), 3);
    expect(path_length(my), 400);
    expect(path_scan(my, vector(500, 500, 0), nullvector, vector(360, 0, 10)), 0);
    vec_set(my.x, nullvector);
    expect(path_length(my), 0);
    expect(path_set(my, "nowhere"), 0);
    expect(path_set(my, "SQUARE"), 4);
    expect(path_length(my), 400);
    expect(path_spline(my, place, 50), 1);
    expect_vec(place, vector(50, -12.5, 0), 0.01);
    path_spline(my, other, 450);
    expect_vec(other, place, 0);
    expect(path_spline(my, place, 200), 2);
    expect_vec(place, vector(100, 100, 0), 0);
    expect(path_spline(my, place, -50), 4);

    expect(path_next(my), 3);
    path_set(my, "SQUARE");
    expect(ent_nextpath(), 3);
    expect_true(ptr_for_name("guard") != NULL && ptr_for_name("guard") == ent_for_name("guard"));
    expect(path_getnode(my, 2, place, skills), 2);
    expect_vec(place, vector(30, 0, 50), 0);
    expect(skills[5], 6);
    expect(path_getnode(my, 4, place, NULL), 0);
    path_getedge(my, 1, 1, other);
    expect_vec(other, vector(30, 5, 6), 0);

    // The edge from 3 to 1 leads both ways, until it gets a positive length.
    expect(path_nextnode(my, 1, 2), 3);
    expect(path_nextnode(my, 2, 1), 0);
    path_setnode(my, 3, vector(0, 70, 50), NULL);
    expect(path_length(my), 100);
    expect(path_nextnode(my, 1, 2), 3);
    path_setedge(my, 3, 1, vector(70, 0, 0));
    expect(path_nextnode(my, 1, 2), 0);
    expect(path_nextnode(my, 3, 1), 1);
    expect(path_next(my), 4);
    expect(path_scannode(my, 99), 0);
    path_set(my, NULL);
    expect(path_length(my), 0);

    expect(ent_path(square), 4);
    ent_waypoint(place, 9);
    expect(ent_nextpoint(place), 1);
    expect(ent_nextpoint(place), 2);
    expect(ent_prevpoint(place), 1);
    expect(ent_prevpoint(place), 4);
    expect(ent_nextpoint(vector(5, 5, 5)), 1);
    expect(ent_prevpoint(vector(5, 5, 5)), 4);

    // A loop whose nodes all lie in one place has no way to follow.
    path_set(my, square);
    vec_set(place, vector(7, 7, 7));
    path_setnode(my, 1, place, NULL);
    path_setnode(my, 2, place, NULL);
    path_setnode(my, 3, place, NULL);
    path_setnode(my, 4, place, NULL);
    expect(path_length(my), 0);
    expect(path_spline(my, other, 10), 0);
    sys_exit(NULL);
}
