// Scripts that compile more script while they run.
//@ write again.wdl var acc = 5; string title = "new"; function late() { acc = 0; } var acc = 6;
//@ write endless.wdl include <endless.wdl>; include <endless.wdl>;
include <expect.wdl>;

var acc;
string title = "old";

function main() {
    execute("acc = 6 * 7");
    expect(acc, 42);
    execute("var i; while (i < 3) { i += 1; acc += i; } // a comment");
    expect(acc, 48);

    execute("acc = 1; acc = nonsense");
    execute("acc = 2; nonsense()");
    execute("acc = 3; if (acc) {");
    execute("acc = 4; time_step = 1");
    expect(acc, 48);

    execute("acc = 1; execute(\"acc += 10\"); acc += 100; wait(1); acc = -1");
    wait(2);
    expect(acc, 111);
    execute("wait(1); acc = 7");
    wait(2);
    expect(acc, 7);
    execute("wait(1); acc = -1");
    execute("acc = 8");
    wait(2);
    expect(acc, 8);

    update("again.wdl");
    expect(acc, 5);
    expect_str(title, "new");
    update("endless.wdl");
    execute("acc = 9");
    expect(acc, 9);
    sys_exit(NULL);
}
