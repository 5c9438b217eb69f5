// The words by which WDL reaches the fields of an entity, and of a particle, whose record mirrors an entity's head.
#pragma once

#include <span>

#include "script/operands/field_table.h"

namespace tesmar {

/// The field table for WdlType::kEntity.
std::span<const WdlFieldDesc> Ent_WdlFields();

}  // namespace tesmar
