// A particle is shorter than an entity. A particle function that writes a word that only an entity has, through `my`,
// is refused once and changes no other particle; such a word reads as 0, and the particle's own words work as before.
//@ box ok Invalid arguments in stray
//@ log done
include <expect.wdl>;

var marker[3] = 11, 22, 33;
var seen;
var frames;

function stray(p) {
    if (my.skill_a != 0 && my.skill_a != 1234) { seen += 1000; }
    if (my.skill_x != 0 && my.skill_x != 11) { seen += 1000; }
    my.lifespan = 100;
    my.skill_a = 1234;
    vec_set(my.skill_x, marker);
    // Thirty words past the particle's end, which would reach every word of a neighbour.
    vec_set(my.skill1, marker); vec_set(my.skill4, marker); vec_set(my.skill7, marker);
    vec_set(my.skill10, marker); vec_set(my.skill13, marker); vec_set(my.skill16, marker);
    vec_set(my.skill19, marker); vec_set(my.skill22, marker); vec_set(my.skill25, marker);
    vec_set(my.skill28, marker);
    my.skill40 = 5;
    my.material = mat_model;
    my.u = 7;
    seen += my.skill1 + my.skill40 + my.u;
}

function main() {
    max_particles = 40;
    level_load(NULL);
    wait(1);
    effect(stray, 20, nullvector, nullvector);
    while (frames < 5) {
        frames += 1;
        wait(1);
    }
    expect(seen, 0);
    expect(num_particles, 20);
    diag("\ndone");
    sys_exit(NULL);
}
