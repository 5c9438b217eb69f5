// The Quill front end on generated programs in the C that both it and GCC accept.
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "quill/front/front_end.h"
#include "quill/front/text.h"
#include "support/bench.h"
#include "support/quill_memory_host.h"

namespace tesmar::quill {
namespace {

// Must equal the number of lines in kUnit, since Program divides by it to get the length it was
// asked for.
constexpr int kUnitLines = 20;
// Each $ becomes the number of the unit, which keeps the names of repeated units apart and varies
// their constants: in unit 9 the macro is LIMIT_9 and gives 9 % 7 + 3 = 5.
constexpr std::string_view kUnit = R"(#define LIMIT_$ ($ % 7 + 3)
typedef struct { int count; float weights[8]; char* name; } Record$;
Record$ records$[16];
int total$ = $;
int step$(Record$* record, int rounds) {
    int i, sum = 0;
    float scale = 1.5;
    for (i = 0; i < rounds && i < LIMIT_$; i++) {
        if (record->count > i * 2 + $) sum += record->weights[i & 7] * scale;
        else sum -= records$[i].count << 1;
    }
    switch (sum % 3) {
        case 0: record->name = "none"; break;
        case 1: record->name = "one of $"; break;
        default: scale = scale / (sum + 0.5);
    }
    while (sum > 100) sum = sum / 2 - step$(&records$[1], rounds - 1);
    total$ += sum;
    return sum + (int)scale;
}
)";

// Only whole units are written: 20000 lines make 1000 units, and a remainder below 20 lines is
// dropped.
std::string Program(int lines) {
    std::string text;
    for (int unit = 0; unit < lines / kUnitLines; ++unit) text += ReplaceAll(kUnit, "$", std::to_string(unit));
    return text;
}

bench::Timing TimeFrontEnd(int lines) {
    const std::string source = Program(lines);
    const auto compile = [&] {
        // A game compiles once, into fresh pages. Without this, only the smaller program would find its memory warm.
        malloc_trim(0);
        // The host is made anew in each run, so no run starts with what an earlier one left in it.
        MemoryHost host;
        if (!CompileToListing(source, "", host)) std::abort();
    };
    return {"Quill front end, " + std::to_string(lines) + " lines", bench::Seconds(compile, 15)};
}

bench::Timing TimeGcc(int lines) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quill_front_bench.c";
    // The stream is a temporary that closes at the end of this statement, so the whole program is
    // on disk before GCC reads it.
    std::ofstream(file) << Program(lines);
    const auto compile = [&] {
        // The time includes starting a shell and the compiler. With -S GCC stops before
        // assembling.
        if (std::system(("gcc -O0 -S -o /dev/null " + file.string()).c_str()) != 0) std::abort();
    };
    const double seconds = bench::Seconds(compile, 2);
    std::filesystem::remove(file);
    return {"gcc -O0 -S", seconds};
}

}  // namespace
}  // namespace tesmar::quill

int main() {
    using namespace tesmar;
    const bench::Timing large = quill::TimeFrontEnd(20000);
    // Twice the lines should take about twice the time, against a target of 2.3.
    bench::Report(large, quill::TimeFrontEnd(10000), 2.3);
    bench::Report(large, quill::TimeGcc(20000), 1);
}
