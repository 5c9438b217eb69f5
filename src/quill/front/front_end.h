// The front end of the Quill compiler: source text in, intermediate listing out.
//
// It works in one pass and builds no syntax tree. The scanner (lex/) reads from a stack of texts that the preprocessor
// (preprocess/) pushes includes and macro expansions on; the parser (parse/) calls an action (semantics/) for each rule
// that it reduces; and the actions enter names in the symbol table (symbols/) and append instructions at once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "quill/front/host.h"
#include "quill/listing/listing.h"

namespace tesmar::quill {

/// Macros that exist before the first line, by name. A name may carry a parameter list; an empty value defines nothing.
using Defines = std::map<std::string, std::string>;

/// Compiles a source text; `path` is its file, or empty for one that messages call "MAIN". Gives nothing if any error
/// was reported or the host asked to abort. `prelude` is read before the source, without shifting its lines.
/// The text of a listing compiles to that listing.
std::optional<Listing> CompileToListing(std::string_view source, std::string_view path, FrontEndHost& host,
                                        const Defines& defines = {}, std::string_view prelude = {});

/// Compiles a file. One that cannot be read is an empty program.
std::optional<Listing> CompileFile(const std::string& path, FrontEndHost& host, const Defines& defines = {});

}  // namespace tesmar::quill
