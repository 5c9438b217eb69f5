// How a script function gives a text back through a STRING argument.
#pragma once

#include <string_view>

#include "core/objects/strings.h"

namespace tesmar::api {

/// Stores `text` in the target, or in MESSAGE for null, and returns that string. Null after an error, if it is none.
STRING* AnswerWithText(STRING* target, std::string_view text);

}  // namespace tesmar::api
