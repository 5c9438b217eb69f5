// Compiles a source to a module image, for tests that look at it without running it.
#pragma once

#include <gtest/gtest.h>

#include "quill/back/module/image.h"
#include "quill/back/module/linker.h"
#include "quill/front/front_end.h"
#include "support/quill_memory_host.h"

namespace tesmar::quill {

inline Listing ListingOf(std::string_view source) {
    MemoryHost host;
    std::optional<Listing> listing = CompileToListing(source, "", host);
    EXPECT_TRUE(listing) << host.output;
    return listing.value_or(Listing());
}

inline Bytes ImageOf(const Listing& listing, const CodeOptions& options = {}, const ApiDef& api_def = {}) {
    std::variant<Bytes, BuildError> built = Linker_BuildImage(listing, api_def, options);
    if (const auto* error = std::get_if<BuildError>(&built)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<Bytes>(built);
}

inline uint32_t OffsetOf(const std::vector<NameRecord>& table, std::string_view name) {
    for (const NameRecord& record : table) {
        if (record.name == name) return record.offset;
    }
    ADD_FAILURE() << name << " is not in the table";
    return 0;
}

}  // namespace tesmar::quill
