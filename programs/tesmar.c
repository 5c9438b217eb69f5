/* tesmar.exe: runs the game that its command line names. */
#include <windows.h>

#include "tesmar.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, char* command_line, int show) {
    (void)instance, (void)previous, (void)show;
    if (engine_open(command_line, 0)) {
        while (engine_frame()) {
        }
        engine_close();
    }
    return tesmar_exit_status();
}
