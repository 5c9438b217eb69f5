// A bad argument is a malfunction: only logged at warn_level 0, otherwise a box whose Cancel aborts the game.
//@ log Malfunction W1501: Empty pointer in main
//@ log went on
//@ box ok Malfunction W1527: 100% wrong
//@ box cancel Malfunction W1501: Empty pointer in main
//@ log Program aborted
//@ no-log after the abort
//@ log Close window at
//@ status 1

var position[3];

function main() {
    warn_level = 0;
    vec_set(position, NULL);
    diag("\nwent on");
    warn_level = 1;
    error("100% wrong");
    vec_set(position, NULL);
    diag("\nafter the abort");
}
