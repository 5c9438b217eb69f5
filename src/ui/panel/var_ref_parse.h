// Reads the parameter of a definition that names an element's value.
#pragma once

#include "ui/panel/panel.h"

namespace tesmar {

/// Takes the next parameter, and an index in brackets behind it, into `ref`. False when it names nothing and
/// `warn_level` is 2 or more; below that an unknown name reads as 0.
bool VarRef_Parse(VarRef& ref);

}  // namespace tesmar
