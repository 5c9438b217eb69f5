// The names of variables and functions, and the scopes that they are visible in. The records themselves are the
// listing's symbols. A name that is declared again silently replaces the earlier one, which lets a script replace what
// the headers declare.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quill/listing/listing.h"

namespace tesmar::quill {

/// The lengths of an array's dimensions, outermost first; empty for anything that is no array.
using Dimensions = std::vector<uint32_t>;

/// What a name stands for.
struct Binding {
    SymbolId symbol{};
    Type type;  ///< as declared
    std::span<const uint32_t> dimensions = {};
    bool is_extern = false;  ///< `symbol` is a pointer to the variable, which the host fills in
};

/// How a declaration asks to be stored. Outside a function everything is global.
enum class StorageClass { Automatic, Parameter, Static, Extern };

class CSymbolTable {
public:
    explicit CSymbolTable(Listing& listing) : listing_(listing) {}

    /// A function's parameters and its outermost block share the scope that `BeginFunction` opens.
    void BeginFunction();
    void EndFunction();
    void PushScope();
    void PopScope();
    bool in_function() const { return !scopes_.empty(); }

    /// Enters a name. Its symbol is `record` with the name and the storage filled in.
    Binding Declare(std::string_view name, Symbol record, StorageClass storage, Dimensions dimensions = {});
    /// Adds a symbol of the data area that no source name stands for; its internal name is made from `base`.
    SymbolId DeclareGenerated(std::string_view base, Symbol record);

    /// The innermost declaration of a name, or null.
    const Binding* ResolveName(std::string_view name) const;

private:
    Binding DeclareGlobal(std::string_view name, Symbol record, Binding binding);
    std::string MakeUniqueName(std::string_view name);

    using Scope = std::unordered_map<std::string_view, Binding>;

    Listing& listing_;
    Scope globals_;
    std::vector<Scope> scopes_;
    std::deque<Dimensions> dimensions_;
    int unique_names_ = 0;
};

}  // namespace tesmar::quill
