// How scripts define texts: the WDL block TEXT and the initialiser of a Quill declaration.
#pragma once

#include "ui/text/text.h"

namespace tesmar {

/// Adds the keyword TEXT and the fields of texts.
void Wdl_AddTextKeywords();

/// An empty text with the defaults, in `storage` if that is given; what a Quill declaration makes first.
TEXT* Txt_NewForScript(TEXT* storage, const char* name);

/// Reads a body text into the text, then fills and sorts it in as `Txt_Insert` does. Returns null, or "[Esc] pressed".
const char* Txt_DefineFromText(const char* body, TEXT* text);

/// Forgets a definition that was left open.
void Txt_ResetParser();

}  // namespace tesmar
