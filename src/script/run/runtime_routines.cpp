// The routines of compiled expressions: see runtime_routines.h.
#include "script/run/runtime_routines.h"

#include <array>
#include <set>
#include <string>

#include "core/diag/errors.h"
#include "script/hooks.h"

namespace tesmar {
namespace {

/// Room for the largest thing that a function reads or writes through a field's address, a matrix.
var* ZeroedWords() {
    static std::array<var, 16> words;
    words = {};
    return words.data();
}

ParticleRecords particle_records;
/// A particle function runs for every particle in every frame: each tells of its refused writes once.
std::set<std::string> told_of_particle_writes;

}  // namespace

const ParticleRecords& Runtime_ParticleRecords() { return particle_records; }

void Runtime_SetParticleRecords(const void* begin, const void* end) {
    particle_records = {reinterpret_cast<uintptr_t>(begin), reinterpret_cast<uintptr_t>(end)};
    told_of_particle_writes.clear();
}

bool Runtime_IsBeyondParticle(const void* object, int32_t offset, int32_t size) {
    const auto address = reinterpret_cast<uintptr_t>(object);
    return offset + size > kParticleRecordBytes && address >= particle_records.begin && address < particle_records.end;
}

var* Runtime_ParticleWrite() {
    if (const auto [place, first] = told_of_particle_writes.insert(Err_Location()); first) {
        Err_Raise(kErrInvalidArguments, *place);
    }
    return ZeroedWords();
}

var* Runtime_ParticleRead() { return ZeroedWords(); }

var* Runtime_EmptyPointer() {
    Err_RaiseInScript(kErrEmptyPointer);
    return ZeroedWords();
}

int32_t Runtime_BadIndex() {
    Err_RaiseInScript(kErrArrayIndex);
    return 0;
}

var Runtime_Divide(var dividend, var divisor) { return Var_Div(dividend, divisor); }

var Runtime_Modulo(var dividend, var divisor) {
    if (divisor == 0) return 0;
    if (dividend >= 0) return dividend % divisor;
    constexpr int64_t kMillion = int64_t{1'000'000} * kVarOne;
    const int64_t whole_divisors = ((kMillion * kVarOne / divisor) >> kVarFractionBits) + 1;
    return static_cast<var>((dividend + whole_divisors * divisor) % divisor);
}

void* Runtime_TextString(void* text, var index) {
    const auto slots = Script_Hooks().text_strings ? Script_Hooks().text_strings(text) : std::span<STRING*>{};
    auto slot = static_cast<size_t>(Var_ToInt(index));
    if (slot >= slots.size()) slot = Runtime_BadIndex();
    return slots.empty() ? static_cast<void*>(ZeroedWords()) : &slots[slot];
}

}  // namespace tesmar
