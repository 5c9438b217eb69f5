// A WDL script that includes a Quill program: both run side by side, and defines reach the program's globals.
//@ write part.c "#include <default.c>\nvar speed = 1; int flag = 0; STRING* label = \"none\";\nvar twice(var n) { return 2 * n; }\nvar report() { return speed * 100 + flag * 10 + str_len(label); }\nvoid main() { wait(2); diag(\"\\nQuill has waited\"); }"
//@ log Quill has waited
include <expect.wdl>;

define speed, 3;
define flag;
define label, "seven..";
include <part.c>;

function* compiled;

function main() {
    compiled = engine_getscript("twice");
    expect(compiled(21), 42);
    expect(engine_callname4("report", 0, 0, 0, 0), 317);
    wait(4);
    sys_exit(NULL);
}
