// Globals keep their source names. Every other symbol gets an internal name, "@name_00042", that no script can spell.
#include "quill/front/symbols/symbol_table.h"

#include <algorithm>

namespace tesmar::quill {
namespace {

// Creates the symbols of the listing and finds them again by source name. Globals stay in one map
// for good, while scopes are stacked from BeginFunction on and dropped by EndFunction. Declare
// picks between the two, and ResolveName searches from the innermost scope outwards and then the
// globals, so a local hides a global of its name.
constexpr size_t kUniqueNameDigits = 5;

Storage StorageInFunction(StorageClass storage) {
    if (storage == StorageClass::Static) return Storage::Static;
    return storage == StorageClass::Parameter ? Storage::Parameter : Storage::Local;
}

}  // namespace

void CSymbolTable::BeginFunction() { scopes_.emplace_back(); }

void CSymbolTable::EndFunction() { scopes_.clear(); }

// Blocks outside functions have no names of their own.
void CSymbolTable::PushScope() {
    if (in_function()) scopes_.emplace_back();
}

void CSymbolTable::PopScope() {
    if (in_function()) scopes_.pop_back();
}

Binding CSymbolTable::Declare(std::string_view name, Symbol record, StorageClass storage, Dimensions dimensions) {
    // Takes the type as declared, before the record of an extern is turned into a pointer below:
    // `extern long x` has a binding of type long and a symbol of type `long*`.
    Binding binding{.type = record.type, .is_extern = storage == StorageClass::Extern};
    if (!dimensions.empty()) binding.dimensions = dimensions_.emplace_back(std::move(dimensions));

    if (binding.is_extern) {
        record.type = record.type.Pointer();
        record.count = 0;
    }
    // An extern inside a function is a global symbol too, but its name is also entered in the
    // current scope, where it hides outer ones.
    if (binding.is_extern || !in_function()) {
        binding = DeclareGlobal(name, std::move(record), binding);
    } else {
        record.name = MakeUniqueName(name);
        record.storage = StorageInFunction(storage);
        binding.symbol = listing_.Add(std::move(record));
    }
    if (in_function()) scopes_.back()[name] = binding;
    return binding;
}

/// A global that is declared again keeps its symbol, so the code compiled so far refers to the new declaration too.
Binding CSymbolTable::DeclareGlobal(std::string_view name, Symbol record, Binding binding) {
    record.name = name;
    record.storage = Storage::Global;
    const auto [entry, is_new] = globals_.try_emplace(name);
    binding.symbol = is_new ? listing_.Add({}) : entry->second.symbol;
    // The whole record is replaced, so an old signature or initial value does not survive a new
    // declaration.
    listing_[binding.symbol] = std::move(record);
    return entry->second = binding;
}

// The name is entered in no scope, so ResolveName can not find it; the caller has to keep the
// returned symbol.
SymbolId CSymbolTable::DeclareGenerated(std::string_view base, Symbol record) {
    record.name = MakeUniqueName(base);
    record.storage = Storage::Static;
    return listing_.Add(std::move(record));
}

const Binding* CSymbolTable::ResolveName(std::string_view name) const {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        if (const auto local = scope->find(name); local != scope->end()) return &local->second;
    }
    const auto global = globals_.find(name);
    return global == globals_.end() ? nullptr : &global->second;
}

std::string CSymbolTable::MakeUniqueName(std::string_view name) {
    const std::string number = std::to_string(unique_names_++);
    // The minimum keeps the unsigned subtraction from wrapping: 42 gets three zeros, and a number
    // of six digits gets none.
    const std::string padding(kUniqueNameDigits - std::min(kUniqueNameDigits, number.size()), '0');
    return "@" + std::string(name) + "_" + padding + number;
}

}  // namespace tesmar::quill
