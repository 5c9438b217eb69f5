// Runs one compilation. All its state lives in one `CCompiler`, so nothing has to be reset afterwards.
#include "quill/front/front_end.h"

#include "quill/front/compiler.h"
#include "quill/front/parse/grammar.h"
#include "quill/listing/listing_text.h"

namespace tesmar::quill {

// Opens the source, parses it, runs the steps that follow the parse and moves the finished listing
// out. An `Abandoned` thrown on the way ends in an empty result. A source that begins with the
// listing marker is read back directly and uses neither the prelude nor the defines.
std::optional<Listing> CompileToListing(std::string_view source, std::string_view path, FrontEndHost& host,
                                        const Defines& defines, std::string_view prelude) {
    CCompiler compiler(host);
    try {
        compiler.preprocessor.OpenFile(path, source);
        if (source.starts_with(kListingMarker)) {
            std::optional<Listing> listing = ParseListing(source);
            if (!listing) compiler.diagnostics.Error("syntax error");
            return listing;
        }

        // Opened after the source, so it lies on top of it and is read first.
        if (!prelude.empty()) compiler.preprocessor.OpenFile("", prelude);
        for (const auto& [name, value] : defines) compiler.preprocessor.SetDefine(name, value);
        Parser(compiler).parse();
        compiler.flow.CheckLabels();
        compiler.functions.ResolveLocalCalls();
        compiler.declarations.DropReplacedObjects();
    } catch (const Abandoned&) {
        return std::nullopt;
    }

    // `Error` lets the parse go on, so reaching this line does not mean success; the flag decides.
    if (compiler.diagnostics.failed()) return std::nullopt;
    compiler.listing.zero_locals = compiler.options.zero_locals;
    return std::move(compiler.listing);
}

std::optional<Listing> CompileFile(const std::string& path, FrontEndHost& host, const Defines& defines) {
    return CompileToListing(host.LoadSourceFile(path).value_or(""), path, host, defines);
}

}  // namespace tesmar::quill
