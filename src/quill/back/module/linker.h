// From a listing to a module image.
#pragma once

#include <variant>

#include "base/bytes.h"
#include "quill/back/codegen/machine_code.h"
#include "quill/back/module/api_def.h"

namespace tesmar::quill {

/// Lays out, translates and assembles a program. The image is unbound, and wants to be loaded at the start of a page.
std::variant<Bytes, BuildError> Linker_BuildImage(const Listing& listing, const ApiDef& api_def,
                                                  const CodeOptions& options);

}  // namespace tesmar::quill
