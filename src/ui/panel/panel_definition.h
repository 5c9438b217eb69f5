// How scripts define panels: the WDL block PANEL, the text of `pan_create`, and the initialiser of a Quill declaration.
#pragma once

#include "ui/panel/panel.h"

namespace tesmar {

/// Adds the keyword PANEL and the fields of panels.
void Wdl_AddPanelKeywords();

/// A new panel on `layer`, defined by a body text such as "bmap = back.pcx; flags = SHOW;". Null if no panel can be
/// made; errors in the text leave what was read.
PANEL* Pan_CreateFromText(const char* text, var layer);

/// An empty panel with the defaults, in `storage` if that is given; what a Quill declaration makes first.
PANEL* Pan_NewForScript(PANEL* storage, const char* name);

/// Reads a Quill initialiser into the panel and sorts it in. Returns null, or "[Esc] pressed".
const char* Pan_DefineFromText(const char* text, PANEL* panel);

/// Forgets a definition that was left open.
void Pan_ResetDefinition();

}  // namespace tesmar
