// A fault ends the function that it happens in, and nothing else. Each is provoked twice, since the first must leave
// the engine able to catch the second.
//@ box ok Error E1513: Crash in store
//@ box ok Error E1513: Crash in poke
//@ box ok Error E1513: Crash in endless
//@ box ok Error E1513: Crash in store
//@ box ok Error E1513: Crash in poke
//@ box ok Error E1513: Crash in endless
//@ box ok Error E1513: Crash in crashes_later
//@ box ok W1503: Invalid array index in main
//@ box ok W1503: Invalid array index in main
//@ box ok W1501: Empty pointer in through_null
//@ box ok W1501: Empty pointer in through_null
//@ box ok W1502: Possible endless loop in main
//@ box ok W1523: nowhere not found in DLL
//@ log Error E1513: Crash in store
//@ log Normal exit
include <expect.wdl>;

var x = 1;
var reached;
var triple[3] = 4, 5, 6;
var behind = 7;
string* nothing;

dllfunction nowhere();

function store(&address, n) {
    var own = 9;
    address[0] = n;
    fail("went on behind the fault");
}

function poke(&address) { address[0] = 1; }

function endless() {
    endless();
    endless();
}

function provoke(argument) {
    var own = 3;
    store(NULL, 2);
    poke(NULL);
    endless();
    reached += own + argument;
}

function crashes_later(&address) {
    wait(1);
    address[0] = 1;
}

function through_null() {
    x = nothing.invisible + 2;
    nothing.invisible = ON;
    x = 3;
}

function main() {
    provoke(10);
    provoke(20);
    expect(reached, 36);
    expect(x, 1);
    crashes_later(NULL);
    wait(2);

    expect(triple[3], 4);
    triple[-1] = 8;
    expect(triple[0] * 10 + behind, 87);

    through_null();
    expect(x, 2);

    max_loops = 1;
    x = 0;
    while (x < 500) { x += 1; }
    expect(nowhere(), 0);
    sys_exit(NULL);
}
