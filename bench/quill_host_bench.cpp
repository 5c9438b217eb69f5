// Quill inside the engine: what waiting tasks cost a frame, and what the default headers cost a start.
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
        void main() { int i; fps_max = 0; for (i = 0; i < %d; i++) count(); })", tasks));
    Open("tasks.c");
    const double seconds = bench::Seconds([] {
        for (int i = 0; i < kFrames; ++i) engine_frame();
    });
    if (ev::num_actions != Var_FromInt(tasks)) std::exit(1);
    engine_close();
    return {Str_Format("a frame of %d Quill tasks", tasks), seconds / kFrames};
}

/// The first start also pays for loading and warming up, so each kind is started several times.
double TimeStart(const std::string& file, std::string_view script) {
    Write(file, script);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        best = std::min(best, bench::Seconds([&] { Open(file); }, 1));
        engine_close();
    }
    return best;
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    bench::Report(TimeFrame(10000), TimeFrame(1000), 11);
    bench::Report({"starting an empty Quill script", TimeStart("nothing.c", "void main() {}")},
                  {"starting an empty WDL script", TimeStart("blank.wdl", "var unused;")}, 1.5);
}
