// What a frame costs when there is nothing to do in it, beside the one thing that every Windows loop must do.
#include <windows.h>

#include "app/entry_points.h"
#include "core/files/files.h"
#include "support/bench.h"

using namespace tesmar;

int main() {
    constexpr int kFrames = 20000;
    if (!File_Replace("empty.wdl", AsBytes("var fps_max = 0;"))) return 1;
    if (!engine_open("empty.wdl -NV -NS -NJ -NWND -EQ -E0", 0)) return 1;
    const double frames = bench::Seconds([] {
        for (int i = 0; i < kFrames; ++i) engine_frame();
    });
    const double polls = bench::Seconds([] {
        MSG message;
        for (int i = 0; i < kFrames; ++i) PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    });
    engine_close();
    bench::Report({"an empty frame", frames / kFrames}, {"a look at the message queue", polls / kFrames});
    bench::ReportFigure("empty frames", kFrames / frames, "a second");
}
