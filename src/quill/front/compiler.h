// The state of one compilation: the parts of the front end, wired to each other. Each part knows only those above it.
#pragma once

#include "quill/front/diagnostics.h"
#include "quill/front/host.h"
#include "quill/front/lex/scanner.h"
#include "quill/front/lex/source_stack.h"
#include "quill/front/preprocess/preprocessor.h"
#include "quill/front/semantics/calls.h"
#include "quill/front/semantics/declarations.h"
#include "quill/front/semantics/emitter.h"
#include "quill/front/semantics/flow.h"
#include "quill/front/semantics/functions.h"
#include "quill/front/semantics/operators.h"
#include "quill/front/semantics/references.h"
#include "quill/front/symbols/prototype_registry.h"
#include "quill/front/symbols/symbol_table.h"
#include "quill/front/symbols/type_table.h"
#include "quill/listing/listing.h"

namespace tesmar::quill {

// Owns all the parts of one compilation and hands each the references it needs at construction.
// Members are built in the order they are declared, so moving one above a part it takes would pass
// on an object that does not exist yet. Copying is deleted because `Diagnostics`, for one, keeps
// references to its neighbours, and in a copy they would still point into the first object.
struct CCompiler {
    explicit CCompiler(FrontEndHost& embedder) : host(embedder) {}
    CCompiler(const CCompiler&) = delete;
    CCompiler& operator=(const CCompiler&) = delete;

    FrontEndHost& host;
    // `Diagnostics` looks up files in `listing.files`, so this stands before it.
    // `CompileToListing` moves the listing out at the end, after the last part has used it.
    Listing listing;
    CompileOptions options;
    SourceStack source;
    Diagnostics diagnostics{host, listing.files, source};

    CSymbolTable symbols{listing};
    TypeTable types{listing, host, diagnostics};
    PrototypeRegistry prototypes;

    Preprocessor preprocessor{host, listing.files, source, diagnostics, options};
    Scanner scanner{source, preprocessor, types, diagnostics};

    Emitter emitter{listing, symbols, types, diagnostics};
    References references{listing, emitter, symbols, types, diagnostics, options};
    Operators operators{emitter, diagnostics};
    Calls calls{listing, emitter, symbols, prototypes, diagnostics, options};
    Flow flow{emitter, symbols, diagnostics};
    Functions functions{listing, emitter, symbols, prototypes, flow, diagnostics};
    Declarations declarations{listing, symbols, types, scanner, operators, diagnostics};
};

}  // namespace tesmar::quill
