// What scripts can be told about an entity: its names, its handle and the watch text.
//@ fixture cube.mdl
//@ log "Mdl #"
//@ log " Fil CUBE.MDL\nPos  1 2 3 Ang 45.0 0.0 0.0 Sca 1.00 1.00 2.00 PRV"
//@ log "\nFlags PASS SHAD 2\nAct guard"
include <expect.wdl>;

action guard {
    my.pan = 45;
    my.scale_z = 2;
    my.shadow = on;
    my.passable = on;
    my.flag2 = on;
    while (1) { wait(1); }
}

function main() {
    level_load(NULL);
    watched = ent_create("cube.mdl", vector(1, 2, 3), guard);
    expect_str(str_for_entname(NULL, watched), "CUBE.MDL");
    expect_str(str_for_entfile(NULL, ptr_for_handle(handle(watched))), "CUBE.MDL");
    wait(2);
    diag(WATCH_STR);
    watched = NULL;
    wait(2);
    expect_str(WATCH_STR, "");
    sys_exit(NULL);
}
