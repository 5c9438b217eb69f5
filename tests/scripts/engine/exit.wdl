// The shortest whole run: the exit waits for the end of the frame, and its text opens the shutdown.
//@ log Running MAIN.WDL
//@ log "\nhi"
//@ log still running
//@ log Normal exit at
//@ log "\nbye\nClose level"
//@ log ,objects
//@ log Close dx
//@ log Close window at
//@ no-log next frame
//@ again
//@ program tesmar.exe
//@ log "\nbye"
//@ again
//@ options -CC -DIR logs
//@ log Finished
//@ no-log "\nhi"
//@ file logs/tsmlog.txt exists
//@ status 0

function main() {
    diag("\nhi");
    sys_exit("bye");
    diag("\nstill running");
    wait(1);
    diag("\nnext frame");
}
