// Compiled Quill against GCC on the same source, and how compile time grows with debug information.
#include <cstdlib>

#include "quill/back/load/compiler.h"
#include "support/bench.h"

// The workloads, once for GCC at each level and once as a text for Quill.
// clang-format off
#define WORKLOADS(use) use(                                                                        \
    char composite[1000000];                                                                       \
    int sieve(int n) {                                                                             \
        int i; int j; int primes = 0;                                                              \
        for (i = 0; i < n; i++) composite[i] = 0;                                                  \
        for (i = 2; i < n; i++) {                                                                  \
            if (composite[i]) continue;                                                            \
            primes++;                                                                              \
            for (j = i + i; j < n; j += i) composite[j] = 1;                                       \
        }                                                                                          \
        return primes;                                                                             \
    }                                                                                              \
    int fibonacci(int n) { if (n < 2) return n; return fibonacci(n - 1) + fibonacci(n - 2); }      \
    int floats(int n) {                                                                            \
        int i; float x = 0; float half = 0.5;                                                      \
        for (i = 0; i < n; i++) x = x * half + half;                                               \
        return x > half;                                                                           \
    })
// clang-format on
#define AS_CODE(...) __VA_ARGS__
// The preprocessor turns the same tokens that GCC compiles into a string literal, so both
// compilers get one source that can't drift apart.
#define AS_TEXT(...) #__VA_ARGS__

namespace optimised {
// This copy takes the optimisation level of the build itself; Compare reports it as -O2.
WORKLOADS(AS_CODE)
}

#pragma GCC push_options
#pragma GCC optimize("O0")
namespace plain {
WORKLOADS(AS_CODE)
}
#pragma GCC pop_options

namespace tesmar {
namespace {

using Workload = int (*)(int);

// The loop of floats with fixed in place of float. It stays out of WORKLOADS because GCC has no
// such type in C++.
constexpr char kVarLoop[] =
    "int vars(int n) { int i; fixed x = 0; fixed half = 0.5; for (i = 0; i < n; i++) x = x * half + half; return x > "
    "half; }";

std::unique_ptr<quill::Module> Compile(std::string_view source, bool debug_info = false) {
    // Static because its address goes into the options as a plain number and has to stay valid
    // after this function returns.
    static const void* current_function;
    quill::Compiler compiler({.message = [](std::string_view) { return false; }});
    const quill::CodeOptions options = {debug_info, reinterpret_cast<uintptr_t>(&current_function)};
    auto module = quill::Module::Load(compiler.BuildModule(compiler.CompileSource(source).value(), options).value());
    compiler.Bind(*module);
    return module;
}

// The result is a bare address into the module's code, so the module must outlive every call
// through it. The name has to be one that the module defines.
Workload Find(const quill::Module& module, const char* name) {
    return reinterpret_cast<Workload>(module.FindFunctionByName(name)->start);
}

double Time(Workload workload, int size) {
    // Being volatile, the pointer is read anew for each call, which keeps GCC from inlining or
    // precomputing a workload whose body it can see. Keep then holds on to the result.
    const volatile Workload opaque = workload;
    return bench::Seconds([&] { bench::Keep(opaque(size)); });
}

void Compare(const std::string& name, Workload quill, Workload plain, Workload optimised, int size, double target) {
    // A speed means nothing if the answers differ, so both must agree at the measured size first.
    if (quill(size) != plain(size)) std::abort();
    const bench::Timing timing = {"Quill " + name, Time(quill, size)};
    bench::Report(timing, {"GCC -O0", Time(plain, size)}, target);
    // The target applies to -O0 only; this comparison is reported without one.
    bench::Report(timing, {"GCC -O2", Time(optimised, size)});
}

bench::Timing TimeDebugCompile(int lines) {
    std::string source;
    // Each function takes four lines, so 20000 lines make 5000 functions, each with its own name.
    for (int i = 0; i < lines / 4; ++i) {
        source += "int f" + std::to_string(i) + "(int a) {\n  if (a > 3) a = a * 2 + 1;\n  return a;\n}\n";
    }
    return {std::to_string(lines) + " lines with debug information", bench::Seconds([&] { Compile(source, true); }, 2)};
}

}  // namespace
}  // namespace tesmar

int main() {
    using namespace tesmar;
    // Held until main ends, since every Quill workload below runs inside this module.
    const auto module = Compile(std::string(WORKLOADS(AS_TEXT)) + kVarLoop);
    // The size is exactly the length of composite, and a larger one would write past its end.
    Compare("sieve", Find(*module, "sieve"), plain::sieve, optimised::sieve, 1000000, 3);
    Compare("Fibonacci", Find(*module, "fibonacci"), plain::fibonacci, optimised::fibonacci, 28, 3);
    // x goes 0.5, 0.75, 0.875 and on towards 1, so the result is 1 from the second round onwards.
    Compare("float loop", Find(*module, "floats"), plain::floats, optimised::floats, 500000, 0);
    bench::Report({"Quill var loop", Time(Find(*module, "vars"), 500000)},
                  {"Quill float loop", Time(Find(*module, "floats"), 500000)});
    // Double the lines should take about double the time; a target of 2.3 shows up growth that is
    // clearly steeper.
    bench::Report(TimeDebugCompile(20000), TimeDebugCompile(10000), 2.3);
}
