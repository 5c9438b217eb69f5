// Plugins from the plugin folder and by hand, and the port library.
//@ plugin current
//@ plugin too_new
//@ plugin port as tesmar_plugins/tsmport.dll
//@ plugin port as tesmar_plugins/no_plugin.dll
//@ plugin current as tesmar_plugins/parked.dll_off
//@ write tesmar_plugins/broken.dll not a library
//@ plugin current as elsewhere/second.dll
//@ log current.dll opened
//@ no-log too_new.dll opened
//@ no-log tsmport.dll
//@ no-log no_plugin.dll
//@ no-log parked
//@ box ok too_new.dll - incompatible with engine
//@ box ok Malfunction W1521: nowhere.dll - can't load DLL
//@ box ok Malfunction W1523: nothing not found in DLL
//@ log height 7
include <expect.wdl>;

dllfunction times_fps_min(factor);

function main() {
    expect(times_fps_min(2.5), 10);

    expect(dll_open("nowhere.dll"), 0);
    expect(dll_exec("times_fps_min", 1), 0);
    var second;
    second = dll_open("elsewhere\\second.dll");
    expect_true(second != 0 && second == dll_handle);
    expect(dll_exec("times_fps_min", 3), 12);
    expect(dll_exec_vec("log_height", vector(5, 6, 7)), 7);
    expect(dll_exec("nothing", 0), 0);
    dll_close(12345);
    expect(dll_handle, second);
    dll_close(second);
    expect(dll_handle, 0);
    dll_handle = 12345;
    expect(dll_exec("times_fps_min", 1), 0);

    expect(port_out(888, -2), -2);
    expect(port_in(888), -2);
    sys_exit(NULL);
}
