// Text input into a STRING: the line editor that the scheduler steps, once a frame, for a task waiting in `inkey`.
#pragma once

namespace tesmar {

struct STRING;

/// Keeps the string's text for a cancelled input and switches the keyboard to text input.
void Inkey_Prepare(STRING* string);

/// Suspends the running WDL function until an input into `string` has ended.
void Inkey_Start(STRING* string);

/// Applies the waiting keys; true when the input has ended. A null or unusable string ends it.
bool Inkey_Edit(STRING* string);

/// The string of the open input, or null.
STRING* Inkey_OpenString();

/// The unnamed engine string that `inchar` reads into when it is given none.
STRING* InputString();

/// Ends the open input, if there is one, as it stands.
void Inkey_Abandon();

/// Forgets the open input and the engine's string.
void Inkey_Reset();

}  // namespace tesmar
