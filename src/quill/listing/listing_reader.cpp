// Reads the text form of a listing. Initial values may name symbols of later lines, so they are read last.
#include <unordered_map>

#include "quill/listing/listing_text.h"

namespace tesmar::quill {
namespace {

using Fields = std::vector<std::string_view>;

/// Cuts at every separator that no backslash precedes, and pads the result with empty texts to `at_least` pieces.
Fields Split(std::string_view text, char separator, size_t at_least = 0) {
    Fields pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash and the character after it are stepped over together, and both stay in the
        // piece, so that `DecodeEscapes` can still resolve them later.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == separator) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // An empty text gives no piece, but a separator at the end gives a last empty one: "a;b;"
    // becomes "a", "b" and "".
    if (!text.empty()) pieces.push_back(text.substr(start));
    if (pieces.size() < at_least) pieces.resize(at_least);
    return pieces;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

/// Removes and returns what precedes the first separator, or everything.
std::string_view TakeUntil(std::string_view& text, char separator) {
    // Without a separator `find` gives `npos`, so the head is the whole text, and the bound in the
    // next line leaves the rest empty. "x:5" cut at ':' returns "x" and leaves "5".
    const std::string_view head = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(text.size(), head.size() + 1));
    return head;
}

// Goes through the text once, line by line, with `section_` and `storage_` telling what a line
// means, and resolves initial values and function symbols afterwards. Its map and lists hold views
// into the text, which must therefore stay alive until `Read` returns. That call moves the listing
// out, so a reader serves for one text.
class Reader {
public:
    std::optional<Listing> Read(std::string_view text) {
        listing_.code.clear();
        // Stops after the first line that fails, and ignores whatever follows "#CODE_END#".
        while (ok_ && !text.empty() && section_ != Section::End) {
            std::string_view line = TakeUntil(text, '\n');
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (!line.empty()) ReadLine(line);
        }
        for (const auto& [symbol, initial] : initials_) ReadInitial(listing_[symbol], initial);
        // `ReadMarker` appends to both lists together, so equal indices belong to the same
        // function.
        for (size_t i = 0; i < function_names_.size(); ++i) listing_.functions[i].symbol = Find(function_names_[i]);

        // A text that breaks off before "#CODE_END#" is refused, however well formed its lines
        // are.
        if (!ok_ || section_ != Section::End) return std::nullopt;
        return std::move(listing_);
    }

private:
    enum class Section { None, Structures, Symbols, Code, End };

    void ReadLine(std::string_view line) {
        // The line must not be empty. A '#' in front makes a marker in any section, so no record
        // can begin with one.
        if (line[0] == '#') return ReadMarker(line);
        switch (section_) {
            case Section::Structures: return ReadStructure(line);
            case Section::Symbols: return ReadSymbol(line);
            case Section::Code: return ReadInstruction(line);
            // A record under a heading that `ReadMarker` does not know, or before any section has
            // begun, fails the whole read.
            default: ok_ = false;
        }
    }

    void ReadMarker(std::string_view line) {
        section_ = Section::Symbols;
        if (line == "##Structures") {
            section_ = Section::Structures;
        } else if (line == "#CODE_BEGIN#") {
            section_ = Section::Code;
        } else if (line == "#CODE_END#") {
            section_ = Section::End;
        } else if (line == "##LocalFunction" || line == "##Global") {
            storage_ = Storage::Global;
        } else if (line == "##Static") {
            storage_ = Storage::Static;
        } else if (line == "##Dynamic") {
            storage_ = Storage::Local;
        } else if (line.starts_with("##") || line.ends_with('#')) {
            // Must stay before the last branch, which takes any other '#' line for a function's
            // name: "#SYMBOLTABLE_BEGIN#" ends here, while "#main" opens the parameters of `main`.
            section_ = Section::None;
        } else {
            storage_ = Storage::Parameter;
            listing_.functions.emplace_back();
            function_names_.push_back(line.substr(1));
        }
    }

    // Numbers may be skipped, but they ascend: a structure is complete before another holds it.
    void ReadStructure(std::string_view line) {
        // Keeps a large number in the text from making the `resize` below allocate without bound.
        constexpr uint32_t kMaxStructures = 1 << 16;
        const Type type = Type::Parse(TakeUntil(line, ':')).value_or(Type());
        // A repeated or lower number fails here. With `structures` at size 1, "STRUCT@3" is
        // accepted and leaves 1 and 2 without members.
        if (!Require(type.IsStruct() && type.structure() >= listing_.structures.size() &&
                     type.structure() < kMaxStructures)) {
            return;
        }
        listing_.structures.resize(type.structure() + 1);
        for (std::string_view entry : Split(line, '|')) {
            const Symbol member = ReadRecord(Split(entry, ';', 4));
            // A pointer, or an array of pointers, may lead to any structure, but one held by value
            // needs a lower number. The last test is for structure 0: a `LONG` member also reports
            // structure 0, which is not below 0.
            Require(member.type.IsPointer() || member.type.Element().IsPointer() ||
                    member.type.Base().structure() < type.structure() || !member.type.Base().IsStruct());
            Require(listing_.AddMember(type.structure(), {member.name, member.type, member.count, member.signature}));
        }
    }

    void ReadSymbol(std::string_view line) {
        const Fields fields = Split(line, ';', 4);
        Symbol symbol = ReadRecord(fields);
        symbol.storage = storage_;
        if (symbol.name.starts_with("@temp_")) symbol.role = Role::Temporary;
        if (symbol.name.starts_with("@const_")) symbol.role = Role::Constant;
        Require(!symbol.type.IsStruct() || symbol.type.structure() < listing_.structures.size());

        // The key is the view in the text, not `symbol.name`, which the move gives away. A later
        // symbol of the same name takes over the entry.
        const SymbolId id = symbols_[fields[0]] = listing_.Add(std::move(symbol));
        // `back()` exists, because `ReadMarker` sets this storage just when it appends a function.
        if (storage_ == Storage::Parameter) listing_.functions.back().parameters.push_back(id);
        if (!fields[2].empty()) initials_.emplace_back(id, fields[2]);
    }

    /// name;type;value;extra
    Symbol ReadRecord(const Fields& fields) {
        Symbol symbol = {std::string(fields[0]), ReadType(fields[1])};
        // The fourth field has two uses: the element count of an array, or else a signature.
        if (symbol.type.IsArray()) symbol.count = static_cast<uint32_t>(ReadNumber(fields[3]).integer);
        if (!fields[3].starts_with("Function,")) return symbol;

        Fields parts = Split(fields[3], ',', 3);
        Signature& signature = symbol.signature.emplace();
        signature.convention = parts[1] == "stdcall" ? Convention::Stdcall : Convention::Cdecl;
        signature.result = ReadType(parts[2]);
        signature.variadic = parts.back() == "...";
        // "Function,stdcall,LONG,POINTER(CHAR),..." has five parts and is variadic, so the loop
        // ends before index 4 and reads one parameter. The padding to three parts makes the
        // convention and the result readable in any case.
        for (size_t i = 3; i < parts.size() - signature.variadic; ++i)
            signature.parameters.push_back(ReadType(parts[i]));
        return symbol;
    }

    void ReadInitial(Symbol& symbol, std::string_view text) {
        for (std::string_view item : Split(text, symbol.type.IsStruct() ? '|' : ',')) {
            // The member's name has to come off before the constant is read. Just the first ':' is
            // used up, so "name:ADDROF:@const_00007" leaves "ADDROF:@const_00007".
            const std::string member(symbol.type.IsStruct() ? TakeUntil(item, ':') : "");
            symbol.initial.push_back({ReadConstant(item), member});
        }
    }

    Constant ReadConstant(std::string_view text) {
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (text.size() >= 2 && text.starts_with('"') && text.ends_with('"')) {
            return Constant::Text(DecodeEscapes(text.substr(1, text.size() - 2)));
        }
        // `TakePrefix` leaves the text alone when it fails, so the tests can follow one another.
        if (TakePrefix(text, "CODEOF:")) return Constant::AddressOfFunction(Find(text));
        if (TakePrefix(text, "ADDROF:")) {
            // "ADDROF:@x+4" gives `@x` and offset 4; without a '+' nothing remains and the offset
            // is 0.
            const SymbolId symbol = Find(TakeUntil(text, '+'));
            return Constant::AddressOf(symbol, text.empty() ? 0 : ReadNumber(text).integer);
        }
        if (TakePrefix(text, "SIZEOF:"))
            return Constant::Integer(static_cast<int32_t>(listing_.SizeOf(ReadType(text))));
        if (TakePrefix(text, "OFFSET:")) {
            const uint32_t structure = ReadType(TakeUntil(text, ':')).structure();
            const Member* member =
                structure < listing_.structures.size() ? listing_.structures[structure].Find(text) : nullptr;
            // `Require` returns its own condition, so `member` is followed just when it is not
            // null.
            return Constant::Integer(Require(member) ? static_cast<int32_t>(member->offset) : 0);
        }
        return ReadNumber(text);
    }

    /// op;a;b;c
    void ReadInstruction(std::string_view line) {
        Fields fields = Split(line, ';', 4);
        // The prefix is cut off before `ParseOp` sees the name, and survives as a flag of the
        // instruction.
        const bool pointer_form = TakePrefix(fields[0], "P_");
        const std::optional<Op> op = ParseOp(fields[0]);
        if (!Require(op.has_value())) return;
        listing_.code.push_back(
            {*op, ReadOperand(fields[1]), ReadOperand(fields[2]), ReadOperand(fields[3]), pointer_form});
    }

    Operand ReadOperand(std::string_view text) {
        if (text.empty()) return {};
        // Symbols go before numbers. A text that is neither, such as a misspelt name, fails in
        // `ReadNumber`.
        const auto symbol = symbols_.find(text);
        if (symbol != symbols_.end()) return symbol->second;
        return Operand::Line(static_cast<uint32_t>(ReadNumber(text).integer));
    }

    Type ReadType(std::string_view text) {
        const std::optional<Type> type = Type::Parse(text);
        return Require(type.has_value()) ? *type : Type();
    }

    Constant ReadNumber(std::string_view text) {
        const std::optional<Constant> number = ParseNumberText(text);
        return Require(number.has_value()) ? *number : Constant();
    }

    SymbolId Find(std::string_view name) {
        const auto symbol = symbols_.find(name);
        return Require(symbol != symbols_.end()) ? symbol->second : SymbolId{};
    }

    // Failure is sticky: `ok_` cannot become true again. The result is this one condition, not
    // `ok_`, so callers can go on with a harmless default and leave the refusal to `Read`.
    bool Require(bool condition) {
        ok_ = ok_ && condition;
        return condition;
    }

    Listing listing_;
    bool ok_ = true;
    Section section_ = Section::None;
    // Holds for each symbol line until a marker changes it.
    Storage storage_ = Storage::Global;
    std::unordered_map<std::string_view, SymbolId> symbols_;
    std::vector<std::pair<SymbolId, std::string_view>> initials_;
    Fields function_names_;
};

}  // namespace

std::optional<Listing> ParseListing(std::string_view text) {
    return text.starts_with(kListingMarker) ? Reader().Read(text) : std::nullopt;
}

}  // namespace tesmar::quill
