// What compiled expressions call for the cases that are not worth inline code.
#pragma once

#include "base/var.h"

namespace tesmar {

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
