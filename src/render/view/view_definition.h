// Views as scripts define them: the WDL block and fields, and the Quill object type.
#pragma once

namespace tesmar {

struct VIEW;

/// Registers the block `VIEW` and the fields of `view.field`; for each new run of the engine.
void Wdl_AddViewKeywords();

/// The three steps by which a Quill program makes one of its views: the record, the text of its initialiser, and its
/// place in the list. The last two return null, or the text of an error.
VIEW* View_NewForQuill(VIEW* storage, const char* name);
const char* View_DefineFromText(const char* text, VIEW* view);
const char* View_FinishQuill(VIEW* view);

}  // namespace tesmar
