// How the WDL compiler and the scheduler scale, and what a call costs in memory.
#include <windows.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "script/tasks/task_record.h"
#include "support/bench.h"
#include "support/windows/wdl_runtime.h"

namespace tesmar {
namespace {

// Both frame measurements divide by this, so that they give the seconds of a single frame.
constexpr int kFramesPerRun = 20;

std::string ScriptOf(int lines) {
    // Has to match the line breaks in the text below. 20,000 lines make 2,000 functions, and a
    // remainder is dropped: 25 lines give two functions.
    constexpr int kLinesPerFunction = 10;
    std::string script;
    for (int n = 0; n < lines / kLinesPerFunction; ++n) {
        // Each function calls the one at half its number, so a call never refers to a later
        // function: work5 calls work2, and work0 calls itself. The doubled percent sign leaves one
        // in the script.
        script += Str_Format(
            "define STEP%d, %d;\nvar total%d[3];\nfunction work%d(a, b) {\n  var i = 1;\n  while (i < a) {\n"
            "    total%d[i %% 3] += (a + STEP%d) * b;\n    if (my.x > b) { work%d(i, proc_status(NULL)); }\n"
            "    i += 1;\n  }\n}\n",
            n, n, n, n, n, n, n / 2);
    }
    return script;
}

double CompileSeconds(int lines) {
    const std::string script = ScriptOf(lines);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        // A fresh runtime for each run, since the script would otherwise define its names twice.
        // It is built outside the timed call, which is why the runs are repeated here and not by
        // Seconds.
        WdlRuntime wdl;
        best = std::min(best, bench::Seconds([&] { wdl.Compile(script) ? void() : std::abort(); }, 1));
    }
    return best;
}

double FrameSeconds(int tasks) {
    WdlRuntime wdl;
    wdl.Compile("function idle() { while (1) { wait(1); } }");
    // The function never returns, so every call leaves one waiting task and the number stays the
    // same through all runs.
    for (int task = 0; task < tasks; ++task) wdl.Call("idle");
    return bench::Seconds([&] { wdl.Frames(kFramesPerRun); }, 15) / kFramesPerRun;
}

double PlainLoopSeconds(int records) {
    std::vector<TaskRecord> current(records), next(records);
    // The pointer is volatile, so it is read again for each record and the compiler can't inline
    // the call away.
    void (*volatile visit)(TaskRecord&) = [](TaskRecord& record) { ++record.counter; };
    const auto frames = [&] {
        // Swapping exchanges the buffers without copying records, so each frame reads what the
        // last one wrote.
        for (int frame = 0; frame < kFramesPerRun; ++frame, current.swap(next)) {
            for (int i = 0; i < records; ++i) visit(next[i] = current[i]);
        }
    };
    return bench::Seconds(frames, 15) / kFramesPerRun;
}

double CommittedBytes() {
    double bytes = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr; VirtualQuery(address, &region, sizeof region); address += region.RegionSize) {
        if (region.State == MEM_COMMIT) bytes += region.RegionSize;
        // A region that ends at the top of the address space would wrap the address round to the
        // start, and the walk would never end.
        if (address + region.RegionSize < address) break;
    }
    return bytes;
}

void ReportCalls() {
    WdlRuntime wdl;
    wdl.Compile(R"(
        var calls;
        function callee(n) { var a = 1; var b; return (n + a); }
        function caller() { var i; while (i < calls) { i = callee(i); } })");
    // callee returns its argument plus one, so caller makes exactly this many calls. The first
    // thousand bring in the memory that any call needs, which then counts as part of the baseline.
    wdl.Variable("calls") = Var_FromInt(1000);
    wdl.Call("caller");
    const double before = CommittedBytes();
    wdl.Variable("calls") = Var_FromInt(1'000'000);
    // A single run, so that the growth in memory is that of one million calls and not of several.
    const double seconds = bench::Seconds([&] { wdl.Call("caller"); }, 1);
    bench::ReportFigure("memory for a million WDL calls beyond that for a thousand", CommittedBytes() - before,
                        "bytes");
    bench::ReportFigure("a million WDL calls", seconds * 1000, "ms");
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    bench::Report({"compile 20,000 lines of WDL", CompileSeconds(20'000)}, {"10,000 lines", CompileSeconds(10'000)},
                  2.3);
    const bench::Timing frame{"a frame of 10,000 waiting WDL tasks", FrameSeconds(10'000)};
    // Ten times the tasks should cost about ten times as much; 11 leaves a little room for noise.
    bench::Report(frame, {"1,000 tasks", FrameSeconds(1'000)}, 11);
    bench::Report(frame, {"a C++ loop that copies and calls", PlainLoopSeconds(10'000)}, 10);
    ReportCalls();
}
