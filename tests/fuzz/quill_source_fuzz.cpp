// Any bytes as a Quill source: the result is a listing, or errors with a file and a line. A listing then goes through
// the back end, which may refuse it but must not trip over it.
#include <cstdlib>
#include <string_view>

#include "fuzz.h"
#include "quill/back/module/linker.h"
#include "quill/front/front_end.h"
#include "support/quill_memory_host.h"

namespace tesmar {
namespace {

constexpr std::string_view kHeader = R"(
typedef fixed var;
typedef struct { int id; char* text; } STRING;
typedef struct Entity { var x, y[2][3]; char name[4]; struct Entity* next; int event(int); } ENTITY;
extern ENTITY* my;
double abs(double); var abs(var); void __stdcall print(char*, ...); void set(ENTITY*, var*);
)";

constexpr std::string_view kSeeds[] = {
    R"(#define M(a, b) ((a)*b##1) /* c */
#ifndef M
#pragma ZERO
#else
#define PRAGMA_PATH "lib";
#include "h"
#endif
#undef N
var v = M(-2, 0x) + 'a' / 1.5e1 - _sizeof(my.y); // d
short list[] = {1, -2.5, '\n'}, *p = &list[1];)",
    R"(#include <h>
int f(int a, b) { static long s = 1; goto x;
  for (a = 0, b = 1; a < 3 && !b; a++) { if (a % 2) continue; else break; }
  x: do { switch (a << 1) { case 1: case 2: s |= ~a; default: s--; } } while (abs(b) >= 2);
  while (s != 0); return (char)f(s, 0.5) ^ a; })",
    R"(#include <h>
void g() {} STRING* s = "a;\s"; STRING* t = { a = 1; } ENTITY* e = { x = 1; name = "ab"; event = g; }
struct T { int m(void*); }; interface I { struct T* lpVtbl; } *i; float (*fp)(float);
void main() { ENTITY l, **pp; (*pp)->y[1][2] *= my.next.x; set(l, e.x); i->m(); print("%d", &l, l.event(1), fp(2)); })",
};

/// Whether the module would be small enough to build thousands of times.
bool IsSmall(const quill::Listing& listing) {
    uint64_t bytes = 0;
    for (const quill::Symbol& symbol : listing.symbols) bytes += listing.SizeOf(symbol.type, symbol.count);
    return bytes < (1 << 20);
}

}  // namespace

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::string_view seed : kSeeds) seeds.emplace_back(seed.begin(), seed.end());
    return seeds;
}

void FuzzOne(std::span<const uint8_t> input) {
    const std::string source(input.begin(), input.end());
    quill::MemoryHost host;
    host.files = {{"h", std::string(kHeader)}, {"self", source}};

    const std::optional<quill::Listing> listing = quill::CompileToListing(source, "", host);
    const bool reported = host.output.find("Error in  '") != std::string::npos;
    if (listing.has_value() == reported) std::abort();
    if (listing && IsSmall(*listing)) quill::Linker_BuildImage(*listing, {}, {});
}

}  // namespace tesmar
