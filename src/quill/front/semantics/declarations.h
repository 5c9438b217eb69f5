// Variables, arrays and the objects that a program defines in place.
//
// A local is initialised by an assignment. Everything in the data area needs a value that is known when the module is
// loaded: a number, an address, or the initial value of another such variable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quill/front/diagnostics.h"
#include "quill/front/lex/scanner.h"
#include "quill/front/semantics/expr.h"
#include "quill/front/semantics/operators.h"
#include "quill/front/symbols/symbol_table.h"
#include "quill/front/symbols/type_table.h"

namespace tesmar::quill {

/// The type in front of a declarator. In `int *a, b`, a's type is a pointer and the base, which b starts from, is not.
struct DeclaredType {
    Type type;
    Type base;
};

/// `T* name = { ... }`, while its block is read.
struct ObjectBlock {
    Type type;
    std::string_view name;
    bool captured = false;      ///< the engine reads the block, and the parser sees it empty
    SourcePosition start = {};  ///< of the line that names the object, which its errors give
    std::vector<Initializer> members = {};
};

class Declarations {
public:
    Declarations(Listing& listing, CSymbolTable& symbols, const TypeTable& types, Scanner& scanner,
                 Operators& operators, Diagnostics& diagnostics)
        : listing_(listing),
          symbols_(symbols),
          types_(types),
          scanner_(scanner),
          operators_(operators),
          diagnostics_(diagnostics) {}

    /// The storage class of the declarators that follow.
    void SetStorage(StorageClass storage) { storage_ = storage; }

    /// A variable without an initial value; with dimensions, an array of `type`.
    void Declare(Type type, std::string_view name, Dimensions dimensions);
    /// A variable with a loaded initial value.
    void DeclareInitialised(Type type, std::string_view name, const Expr& value);
    /// The same for the first declarator of a list, which alone can define an object from a string literal.
    void DeclareFirst(Type type, std::string_view name, const Expr& value);
    /// An array with a list of values, which also gives the length if there is none. It is static even in a function.
    void DeclareArray(Type element, std::string_view name, std::optional<uint32_t> length,
                      std::vector<Constant> values);

    /// Begins an object's block, right behind its "{". If the engine reads such objects from text, captures the block.
    ObjectBlock ObjectInitialiser(Type type, std::string_view name);
    /// One `member = value;` of a block.
    void SetMember(ObjectBlock& block, std::string_view name, const Expr& value);
    /// Ends an object's block.
    void DefineObject(ObjectBlock block);

    /// After the parse, forgets the objects whose pointers have been declared again.
    void DropReplacedObjects();

private:
    bool InitStructPointer(Type type, std::string_view name, const Expr& value);
    std::optional<Constant> InitialValue(Type type, std::string_view name, const Expr& value);
    void AddObject(Type type, std::string_view name, std::vector<Initializer> members, std::string source,
                   SourcePosition start);
    /// The storage class of a declarator that cannot live in a frame.
    StorageClass StaticStorage() const { return storage_ == StorageClass::Extern ? storage_ : StorageClass::Static; }

    Listing& listing_;
    CSymbolTable& symbols_;
    const TypeTable& types_;
    Scanner& scanner_;
    Operators& operators_;
    Diagnostics& diagnostics_;
    StorageClass storage_ = StorageClass::Automatic;
    std::vector<SymbolId> object_storage_;  ///< parallel to the listing's objects
};

}  // namespace tesmar::quill
