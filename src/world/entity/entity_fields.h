// The words by which WDL reaches the fields of an entity, and of a particle, whose record mirrors an entity's head.
#pragma once

#include <span>

#include "script/operands/field_table.h"

namespace tesmar {

struct ENTITY;
struct STRING;

/// The field table for WdlType::kEntity.
std::span<const WdlFieldDesc> Ent_WdlFields();

/// Empties STRING1 and STRING2 where they hold `string`, which is about to be removed.
void Ent_ForgetString(ENTITY& entity, const STRING* string);

}  // namespace tesmar
