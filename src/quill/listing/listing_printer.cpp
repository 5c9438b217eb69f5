// Prints a listing. Globals keep their names; every other symbol is written as "@", a stem and its index, which is
// unique whatever the front end called it.
#include <algorithm>
#include <charconv>

#include "quill/listing/listing_text.h"

namespace tesmar::quill {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string FiveDigits(uint32_t number) {
    const std::string digits = std::to_string(number);
    return std::string(5 - std::min<size_t>(digits.size(), 5), '0') + digits;
}

std::string NameOf(const Listing& listing, SymbolId id) {
    const Symbol& symbol = listing[id];
    const bool internal = symbol.name.empty() || symbol.name[0] == '@';
    if (!internal && symbol.storage == Storage::Global) return symbol.name;

    std::string stem = symbol.role == Role::Constant ? "@const" : "@temp";
    if (symbol.role == Role::Variable && !symbol.name.empty()) {
        stem = internal ? symbol.name.substr(0, symbol.name.rfind('_')) : '@' + symbol.name;
    }
    return stem + '_' + FiveDigits(static_cast<uint32_t>(id));
}

std::string RealText(double value) {
    char buffer[32];
    std::string text(buffer, std::to_chars(buffer, std::end(buffer), value).ptr);
    return text.find_first_of(".en") == std::string::npos ? text + ".0" : text;
}

/// A string literal that holds none of the listing's separators.
std::string QuotedText(std::string_view bytes) {
    std::string text = "\"";
    for (char byte : bytes) {
        switch (byte) {
            case '\0': text += "\\0"; break;
            case '\n': text += "\\n"; break;
            case '\r': text += "\\r"; break;
            case ';': text += "\\s"; break;
            case '\\':
            case '"':
            case ',':
            case '|': text += '\\'; [[fallthrough]];
            default: text += byte;
        }
    }
    return text + '"';
}

std::string ConstantText(const Listing& listing, const Constant& value) {
    switch (value.form) {
        case Constant::Form::Integer: return std::to_string(value.integer);
        case Constant::Form::Real: return RealText(value.real);
        case Constant::Form::Text: return QuotedText(value.text);
        case Constant::Form::FunctionAddress: return "CODEOF:" + NameOf(listing, value.symbol);
        case Constant::Form::Address: break;
    }
    return "ADDROF:" + NameOf(listing, value.symbol) + (value.integer ? '+' + std::to_string(value.integer) : "");
}

/// The last field of a symbol or a member: how it is called, or how many elements it has.
std::string ExtraText(Type type, uint32_t count, const std::optional<Signature>& signature) {
    if (type.IsArray()) return std::to_string(count);
    if (!signature) return {};
    std::string text = signature->convention == Convention::Stdcall ? "Function,stdcall," : "Function,cdecl,";
    text += signature->result.Text();
    for (Type parameter : signature->parameters) text += ',' + parameter.Text();
    return signature->variadic ? text + ",..." : text;
}

class Printer {
public:
    explicit Printer(const Listing& listing) : listing_(listing) {}

    std::string Print() {
        Line(kListingMarker);
        PrintStructures();
        PrintData();
        PrintFrames();
        for (std::string_view marker : {"#SYMBOLTABLE_END#", "", "#CODE_BEGIN#"}) Line(marker);
        for (const Instruction& instruction : listing_.code) PrintInstruction(instruction);
        Line("#CODE_END#");
        return std::move(text_);
    }

private:
    void Line(std::string_view line) { text_.append(line).append(kLineEnd); }

    void PrintStructures() {
        Line("##Structures");
        for (uint32_t number = 0; number < listing_.structures.size(); ++number) {
            std::string members;
            for (const Member& member : listing_.structures[number].members) {
                if (!members.empty()) members += '|';
                members += member.name + ';' + member.type.Text() + ";;" +
                           ExtraText(member.type, member.count, member.signature);
            }
            Line(Type::Struct(number).Text() + ':' + members);
        }
    }

    void PrintData() {
        std::vector<bool> has_body(listing_.symbols.size());
        for (const Function& function : listing_.functions) has_body[static_cast<uint32_t>(function.symbol)] = true;

        std::vector<SymbolId> functions, globals, statics;
        for (uint32_t index = 0; index < listing_.symbols.size(); ++index) {
            const Storage storage = listing_.symbols[index].storage;
            if (storage == Storage::Global) (has_body[index] ? functions : globals).push_back(SymbolId{index});
            if (storage == Storage::Static) statics.push_back(SymbolId{index});
        }
        PrintSorted("##LocalFunction", functions);
        PrintSorted("##Global", globals);
        Line("##Static");
        for (SymbolId symbol : statics) PrintSymbol(symbol);
    }

    void PrintFrames() {
        auto function = listing_.functions.begin();
        std::vector<SymbolId> locals;
        for (const Instruction& instruction : listing_.code) {
            for (Operand operand : {instruction.a, instruction.b, instruction.c}) {
                if (operand.IsSymbol() && listing_[operand.symbol()].storage == Storage::Local) {
                    locals.push_back(operand.symbol());
                }
            }
            if (instruction.op != Op::EndFunction || function == listing_.functions.end()) continue;

            Line('#' + NameOf(listing_, function->symbol));
            for (SymbolId parameter : function++->parameters) PrintSymbol(parameter);
            std::sort(locals.begin(), locals.end());
            locals.erase(std::unique(locals.begin(), locals.end()), locals.end());
            PrintSorted("##Dynamic", locals);
            Line("##FunctionEnd");
            locals.clear();
        }
    }

    void PrintSorted(std::string_view section, std::vector<SymbolId>& symbols) {
        std::stable_sort(symbols.begin(), symbols.end(),
                         [this](SymbolId a, SymbolId b) { return listing_[a].name < listing_[b].name; });
        Line(section);
        for (SymbolId symbol : symbols) PrintSymbol(symbol);
    }

    void PrintSymbol(SymbolId id) {
        const Symbol& symbol = listing_[id];
        Line(NameOf(listing_, id) + ';' + symbol.type.Text() + ';' + InitialText(listing_, symbol) + ';' +
             ExtraText(symbol.type, symbol.count, symbol.signature));
    }

    void PrintInstruction(const Instruction& instruction) {
        std::string line = (instruction.pointer_form ? "P_" : "") + std::string(OpName(instruction.op));
        for (Operand operand : {instruction.a, instruction.b, instruction.c}) {
            line += ';';
            if (operand.IsSymbol()) line += NameOf(listing_, operand.symbol());
            if (operand.IsLine()) line += FiveDigits(operand.line());
        }
        Line(line);
    }

    const Listing& listing_;
    std::string text_;
};

}  // namespace

std::string InitialText(const Listing& listing, const Symbol& symbol) {
    std::string text;
    for (const Initializer& item : symbol.initial) {
        if (!text.empty()) text += symbol.type.IsStruct() ? '|' : ',';
        if (symbol.type.IsStruct()) text += item.member + ':';
        text += ConstantText(listing, item.value);
    }
    return text;
}

std::string PrintListing(const Listing& listing) { return Printer(listing).Print(); }

}  // namespace tesmar::quill
