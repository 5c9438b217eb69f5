// Quill inside the engine: what waiting tasks cost a frame, and what the default headers cost a start.
#include <process.h>

#include <cstdlib>

#include "app/entry_points.h"
#include "base/text.h"
#include "core/files/files.h"
#include "core/objects/engine_vars.h"
#include "support/bench.h"

namespace tesmar {
namespace {

void Open(const std::string& file) {
    if (!engine_open((file + " -NV -NS -NJ -NWND -EQ -E0").c_str(), 0)) std::exit(1);
}

void Write(const std::string& file, std::string_view script) {
    if (!File_Replace(file, AsBytes(script))) std::exit(1);
}

bench::Timing TimeFrame(int tasks) {
    constexpr int kFrames = 50;
    Write("tasks.c", Str_Format(R"(
        void count() { var frames = 0; while (1) { frames++; wait(1); } }
        void main() { int i; fps_max = 0; for (i = 0; i < %d; i++) count(); })",
                                tasks));
    Open("tasks.c");
    const double seconds = bench::Seconds([] {
        for (int i = 0; i < kFrames; ++i) engine_frame();
    });
    if (ev::num_actions != Var_FromInt(tasks)) std::exit(1);
    engine_close();
    return {Str_Format("a frame of %d Quill tasks", tasks), seconds / kFrames};
}

/// A start as a player has it: in a new process, which is this program again.
double TimeStart(const char* self, const char* file) {
    return bench::Seconds([&] {
        if (_spawnl(_P_WAIT, self, "start", file, nullptr) != 0) std::exit(1);
    });
}

/// `engine_open` alone, in a process that has done it before.
double TimeReopen(const char* file) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        best = std::min(best, bench::Seconds([&] { Open(file); }, 1));
        engine_close();
    }
    return best;
}

}  // namespace
}  // namespace tesmar

int main(int argument_count, char** arguments) {
    using namespace tesmar;
    if (argument_count > 1) {
        Open(arguments[1]);
        engine_close();
        return 0;
    }
    bench::Report(TimeFrame(10000), TimeFrame(1000), 11);

    Write("nothing.c", "void main() {}");
    Write("blank.wdl", "var unused;");
    bench::Report({"starting an empty Quill script", TimeStart(arguments[0], "nothing.c")},
                  {"an empty WDL script", TimeStart(arguments[0], "blank.wdl")}, 1.5);
    bench::Report({"reopening the engine on an empty Quill script", TimeReopen("nothing.c")},
                  {"on an empty WDL script", TimeReopen("blank.wdl")});
}
