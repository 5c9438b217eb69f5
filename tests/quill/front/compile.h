// The fixture of the front end's tests: compile a text, then look at the listing or the messages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "quill/front/front_end.h"
#include "support/quill_memory_host.h"

namespace tesmar::quill {

class FrontEnd : public testing::Test {
protected:
    /// Compiles a text that must be accepted.
    void Compile(std::string_view source, std::string_view path = "") {
        host.output.clear();
        std::optional<Listing> result = CompileToListing(source, path, host, defines);
        if (!result) throw std::runtime_error(host.output);
        listing = std::move(*result);
    }

    /// The messages about a text that must be refused.
    std::string Errors(std::string_view source) {
        host.output.clear();
        return CompileToListing(source, "", host, defines) ? "(accepted)" : host.output;
    }

    const Symbol* Find(std::string_view name) const {
        const auto found = std::find_if(listing.symbols.begin(), listing.symbols.end(),
                                        [&](const Symbol& symbol) { return symbol.name == name; });
        return found == listing.symbols.end() ? nullptr : &*found;
    }

    const Symbol& Global(std::string_view name) const {
        if (!Find(name)) throw std::runtime_error("no symbol " + std::string(name));
        return *Find(name);
    }

    const Constant& Initial(std::string_view name) const { return Global(name).initial.at(0).value; }

    /// The value of the global `x` after a text that defines it.
    int32_t X(std::string_view source) {
        Compile(source);
        return Initial("x").integer;
    }

    MemoryHost host;
    Defines defines;
    Listing listing;
};

inline std::string Repeat(std::string_view text, int times) {
    std::string result;
    while (times-- > 0) result += text;
    return result;
}

}  // namespace tesmar::quill
