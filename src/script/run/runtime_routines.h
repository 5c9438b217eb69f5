// What compiled expressions call for the cases that are not worth inline code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/var.h"

namespace tesmar {

/// A particle record is as long as this. A particle function sees its particle through `my` with the entity's field
/// names, so a field that lies further in is one that a particle does not have.
inline constexpr int32_t kParticleRecordBytes = 120;

/// The particle pool's records, from `begin` up to `end`; both 0 while there is no pool. Compiled field accesses
/// compare a pointer against them before they reach past the end of a particle.
struct ParticleRecords {
    uintptr_t begin = 0;
    uintptr_t end = 0;
};
const ParticleRecords& Runtime_ParticleRecords();

/// Sets the particle pool's records for a new pool, or none, and forgets which functions have been told of a refused
/// write.
void Runtime_SetParticleRecords(const void* begin, const void* end);

/// Whether `offset` bytes into `object` lie beyond the particle that `object` is, `size` bytes counted.
bool Runtime_IsBeyondParticle(const void* object, int32_t offset, int32_t size);

/// For a word that a particle does not have: raises 1515 if it is to be written, once for each function and pool, and
/// gives zeroed words to read.
var* Runtime_ParticleWrite();
var* Runtime_ParticleRead();

/// Raises 1501 for a field of a null pointer, and gives zeroed words to stand in for the field.
var* Runtime_EmptyPointer();

/// Raises 1503 and gives the index to use instead, 0.
int32_t Runtime_BadIndex();

/// The quotient as `Var_Div` gives it: one that does not fit, a division by zero among them, saturates.
var Runtime_Divide(var dividend, var divisor);

/// The remainder, after a negative dividend has been raised by about a million in whole divisors. 0 for a divisor of 0.
var Runtime_Modulo(var dividend, var divisor);

/// The address of a string slot of a TEXT; an index out of range raises 1503 and gives the first.
void* Runtime_TextString(void* text, var index);

}  // namespace tesmar
