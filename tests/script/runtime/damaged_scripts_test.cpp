// Whatever the text, the compiler ends with a script or with errors. It cannot run under the native fuzzers, as it
// makes 32-bit code, so this damages a script that uses the whole language, from a fixed seed.
#include <gtest/gtest.h>

#include <random>

#include "support/windows/wdl_runtime.h"

namespace tesmar {
namespace {

constexpr std::string_view kScript = R"(
    define N, 3; define TEXT, "a\"b"; ifdef N; var v[N] = 1, -2, .5; ifelse; var w; endif; undef M;
    string s = TEXT; string t[8]; entity* e = my; function* f = g; /* comment */ on_f1 = g; main m;
    dllfunction d(a); window w { a; }
    function g(a, &b) { var l[3] = 1, 2, 3;
      top: while (a < 3 && !b[0]) { if (my.skill2 == ~v[a % 2]) { break; } else { continue; } goto top; goto -1; }
      s.invisible = (l.y >> 1) * -N / 2; e.x += g(d(key_a), v.y); f(); diag(TEXT); // comment
      move me, v, l; emit 1, v, g; save <x.sav>, 1; screenshot s, 2; breakpoint_on v > 1; return (1); }
    action m { wait(1); exit "end"; })";

std::string Damaged(std::mt19937& random) {
    constexpr std::string_view kMarks = "{}();:,=[]<>\"\\/*&@.!-0 \n\xFF";
    std::string text(kScript);
    for (int edits = 1 + random() % 4; edits > 0; --edits) {
        const size_t place = random() % text.size();
        const size_t length = 1 + random() % 24;
        switch (random() % 4) {
            case 0: text.erase(place, length); break;
            case 1: text.insert(place, kScript.substr(random() % kScript.size(), length)); break;
            case 2: text.insert(place, 1, kMarks[random() % kMarks.size()]); break;
            default: text[place] = kMarks[random() % kMarks.size()];
        }
    }
    return text;
}

TEST(DamagedScripts, NeverCrashTheCompiler) {
    ASSERT_TRUE(WdlRuntime(1).Compile(kScript));
    std::mt19937 random(1);
    constexpr int kRounds = 1500;
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) refused += !WdlRuntime(1).Compile(Damaged(random));
    EXPECT_GT(refused, kRounds / 2);
}

}  // namespace
}  // namespace tesmar
