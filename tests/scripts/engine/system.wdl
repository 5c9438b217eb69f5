// Logging, timing, other programs and search folders.
//@ options -d extra=6
//@ write tools/answer.bat "@echo %1> said.txt\r\n@exit 7"
//@ log "\n1.50% %s %f%f"
//@ log "\n    2.000  \n    3.000  \n"
//@ box ok Malfunction W1528: tsmport.dll - missing
//@ box ok Malfunction W1518: Can't find file absent.exe
//@ file said.txt has hello
include <expect.wdl>;

var counter = 1;

function main() {
    expect(extra, 6);
    diag_var("\n%.2f%% ", 1.5);
    diag_var("%s ", 1);
    diag_var("%f%f", 1);

    diag_frame(counter);
    diag_frame(counter);
    diag_mode = 1;
    timer();
    while (counter < 4) {
        counter += 1;
        wait(1);
    }
    diag_mode = 0;
    expect_true(timer() > 2000);
    expect(sys_metrics(0), 1280);
    expect_true(sys_year >= 2024 && sys_dow >= 1 && sys_dow <= 7);
    expect(port_in(1), -1);

    expect(exec_wait("c:\\windows\\system32\\cmd.exe", "/c tools\\answer.bat hello"), 7);
    expect(exec("absent.exe", NULL), 0);
    warn_level = 3;
    expect(exec("absent.exe", NULL), 0);

    expect(breaks(), 88 / 1024);
    temp = sys_nxalloc(64);
    expect_true(temp != 0);

    expect(add_folder("tools"), 1);
    expect(add_resource("absent.wrs"), -1);
    sys_exit(NULL);
}
