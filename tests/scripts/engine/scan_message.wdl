// on_scanmessage sees every message first, and hides those that it answers. It may log without calling itself.
//@ at 2 close
//@ at 4 close
//@ log close hidden
//@ log close passed on
var closes = 0;

function watch(message_number, wparam, lparam) {
    if (message_number * 1024 != 16) { return(0); }
    closes += 1;
    if (closes == 1) {
        diag("\nclose hidden");
        return(1);
    }
    diag("\nclose passed on");
    return(0);
}

on_scanmessage = watch;
