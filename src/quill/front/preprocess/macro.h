// Macros: reading a definition, and filling its body with the arguments of a call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quill/front/lex/char_lexer.h"

namespace tesmar::quill {

struct Macro {
    /// A place in the body where an argument goes.
    struct Slot {
        size_t offset;
        size_t parameter;
    };

    std::string name;
    std::string body;  ///< without the parameters' names, which `slots` stand for
    bool takes_arguments = false;
    std::vector<Slot> slots;
};

/// The text with one blank for each comment.
std::string Macro_StripComments(std::string_view text);

/// Reads "NAME body" or "NAME(a, b) body", which holds no comments. Nothing if it is malformed, as "NAME()" is.
std::optional<Macro> Macro_ParseDefine(std::string_view text);

/// Reads the arguments of a call, from behind its "(" to its ")". Nothing if the input ends first.
std::optional<std::vector<std::string>> Macro_ReadArguments(CBaseLexer& source);

/// The body with the arguments put in; missing ones are empty. Nothing if that takes more than `max_size` characters.
std::optional<std::string> Macro_ExpandCall(const Macro& macro, const std::vector<std::string>& arguments,
                                            size_t max_size);

}  // namespace tesmar::quill
