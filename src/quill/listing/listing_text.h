// The text form of a listing: a symbol section and a code section of `op;a;b;c` lines. The compiler passes records,
// not text; the text is for reading what the front end made, and for feeding the back end without it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quill/listing/listing.h"

namespace tesmar::quill {

/// A source text that begins with this is a listing already.
constexpr std::string_view kListingMarker = "#SYMBOLTABLE_BEGIN#";

/// The symbols and the code, with CR LF line ends. Source positions and object definitions have no text form.
std::string PrintListing(const Listing& listing);

/// A symbol's initial value as the listing writes it, such as "1,2,3" or "x:5|name:ADDROF:@const_00007".
std::string InitialText(const Listing& listing, const Symbol& symbol);

/// The inverse of `PrintListing`; nothing if the text is not a well-formed listing.
std::optional<Listing> ParseListing(std::string_view text);

}  // namespace tesmar::quill
