/*
 * Reads the text in one pass, by recursive descent, into a Description, and blanks the frame's
 * parts in a copy of the text that goes to the shader compiler. Types, statics, parameters and
 * shader variables enter lookup tables as they are read, and states are resolved against those
 * tables at once, so a name must be declared before its use. An error is thrown from whatever
 * depth it occurs at and ends the parse, except within a static, which is merely skipped. Shaders
 * are recorded by entry name or assembly text, and their code stays empty.
 */
#include "platform/effect/parser.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/text.h"
#include "platform/effect/constant.h"
#include "platform/effect/registers.h"
#include "platform/effect/states.h"
#include "platform/effect/tokens.h"
#include "platform/effect/types.h"

namespace tesmar::fx {
namespace {

constexpr size_t kMaxStructMembers = 256;  // with those of its inner structures
constexpr size_t kMaxVariables = 4096;

constexpr std::string_view kShaderOnlyModifiers[] = {"const",  "uniform",      "extern",   "volatile",
                                                     "inline", "column_major", "row_major"};

// The transparent comparison lets a string_view look up a name without building a string.
template <class T>
using ByName = std::map<std::string, T, std::less<>>;

struct Storage {
    bool is_static = false;
    bool shared = false;
};

size_t CountMembers(const Type& type) {
    size_t count = type.members.size();
    // An inner structure counts as a member and so do its own members: a float beside a structure
    // of two gives 2 + 2 = 4.
    for (const Declaration& member : type.members) count += CountMembers(member.type);
    return count;
}

bool HoldsOnlyNumbers(const Type& type) {
    // A structure without members passes as well, so ReadValue also checks that there are numbers
    // to fill.
    return type.shape != Shape::Object &&
           std::all_of(type.members.begin(), type.members.end(),
                       [](const Declaration& member) { return HoldsOnlyNumbers(member.type); });
}

/// Red, green, blue and alpha from 0 to 1 as a Direct3D colour word.
double PackColor(const Numbers& rgba) {
    // Adding 0.5 rounds to the nearest, as IntegerBits drops the fraction. The caller makes sure
    // of four numbers: {1, 0.5, 0, 1} packs to 0xFFFF8000.
    const auto byte = [&](size_t i) { return IntegerBits(std::clamp(rgba[i], 0.0, 1.0) * 255 + 0.5); };
    return byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2);
}

/// A state takes a parameter's bits as they are, so the two must be of one kind.
bool CanFeed(const Type& parameter, const Type& state, bool loads_registers) {
    if (state.IsTexture()) return parameter.IsTexture();
    if (state.IsSampler()) return parameter.IsSampler();
    // For registers the kind must match, but the size may differ.
    if (loads_registers) return parameter.element == state.element;
    const bool same_kind =
        parameter.element == state.element || (parameter.element == Element::Bool && state.element == Element::Int);
    // A larger parameter may feed a smaller state, not the reverse. A bool may stand in for an
    // int, but an int may not stand in for a float.
    return same_kind && parameter.Components() >= state.Components();
}

class Parser {
public:
    // The tokens are views into `text`, which must outlive the parser. The copy in hlsl keeps the
    // same length throughout, so an offset in one is valid in the other.
    explicit Parser(std::string_view text) : text_(text), tokens_(text) { effect_.hlsl = text; }

    /// effect: (technique | typedef | global | ";")*
    Description Effect() {
        while (!tokens_.AtEnd()) {
            const size_t start = tokens_.Position();
            if (tokens_.Accept("technique")) {
                effect_.techniques.push_back(ReadTechnique());
                HideSince(start);
            } else if (tokens_.Accept("typedef")) {
                ReadTypedef();
            } else if (tokens_.Accept(";")) {
                HideSince(start);
            } else {
                ReadGlobal();
            }
        }
        if (effect_.techniques.empty()) tokens_.Fail("the effect has no technique");
        SpreadRegisterStates(effect_);
        return std::move(effect_);
    }

private:
    /// Keeps the tokens from `start` up to the next one from the shader compiler.
    void HideSince(size_t start) {
        const std::string_view hidden = tokens_.TextSince(start);
        // Works because the tokens' text lies inside text_ itself.
        size_t offset = hidden.data() - text_.data();
        bool in_pragma = false;
        for (const char c : hidden) {
            // A '#' right after a line feed keeps its line up to the next line feed. Everything
            // else turns into spaces, and line feeds stay, so the compiler's line numbers still
            // match.
            in_pragma = c != '\n' && (in_pragma || (c == '#' && text_[offset - 1] == '\n'));
            if (c != '\n' && !in_pragma) effect_.hlsl[offset] = ' ';
            ++offset;
        }
    }

    // Types and variables

    /// storage: ("static" | "shared" | "const" | ...)*
    Storage ReadStorage() {
        Storage storage;
        for (;; tokens_.Next()) {
            const std::string_view word = tokens_.Peek().text;
            storage.is_static |= word == "static";
            if (word == "shared") {
                storage.shared = true;
                // Blanked by itself and at once, because the rest of the declaration may have to
                // stay for the shader compiler.
                effect_.hlsl.replace(word.data() - text_.data(), word.size(), word.size(), ' ');
            } else if (word != "static" &&
                       !std::count(std::begin(kShaderOnlyModifiers), std::end(kShaderOnlyModifiers), word)) {
                return storage;
            }
        }
    }

    /// type: "void" | name | ("vector" | "matrix") "<" name "," size ("," size)? ">"
    Type ReadTypeName() {
        std::string name(tokens_.Peek().text);
        const int line = tokens_.Peek().line;
        tokens_.ExpectWord();
        if ((name == "vector" || name == "matrix") && tokens_.Accept("<")) {
            name = tokens_.ExpectWord();
            tokens_.Expect(",");
            // Spells the long form as the short name: vector<float, 4> becomes float4 and
            // matrix<float, 4, 3> becomes float4x3.
            name += tokens_.Next().text;
            if (tokens_.Accept(",")) name += "x" + std::string(tokens_.Next().text);
            tokens_.Expect(">");
        }
        // Declared names come first, so a typedef or structure can hide a built-in type.
        if (const auto declared = types_.find(name); declared != types_.end()) return declared->second;
        if (const auto built_in = BuiltInType(name)) return *built_in;
        if (name != "void") throw Error{line, "'" + name + "' is not a type"};
        // An object of element Void: good as the result of a function, but ReadParameter refuses
        // it for a parameter.
        return {};
    }

    /// struct: "struct" name? "{" (storage type declarator ("," declarator)* ";")* "}"
    Type ReadType() {
        if (!tokens_.Accept("struct")) return ReadTypeName();
        // "struct Name" without a brace after it refers to a structure declared earlier.
        if (!tokens_.Is("{") && tokens_.Peek(1).text != "{") return ReadTypeName();
        const std::string name(tokens_.Is("{") ? "" : tokens_.ExpectWord());
        Type type{Element::Void, Shape::Struct};
        tokens_.Expect("{");
        while (!tokens_.Accept("}")) {
            ReadStorage();
            const Type member_type = ReadTypeName();
            do {
                type.members.push_back(ReadDeclarator(member_type));
                // Checked after every member, because a structure that holds the one before it
                // twice doubles the count at each level, and a short text could otherwise grow
                // without bound.
                if (CountMembers(type) > kMaxStructMembers) tokens_.Fail("the structure is too large");
            } while (tokens_.Accept(","));
            tokens_.Expect(";");
        }
        return types_[name] = type;
    }

    /// typedef: "typedef" storage type declarator ("," declarator)* ";"
    void ReadTypedef() {
        ReadStorage();
        const Type type = ReadType();
        do {
            const Declaration alias = ReadDeclarator(type);
            // The alias keeps its brackets: after typedef float4 Rows[3], Rows is an array of
            // three.
            types_[alias.name] = alias.type;
        } while (tokens_.Accept(","));
        tokens_.Expect(";");
    }

    /// declarator: name ("[" constant? "]")* (":" (semantic | "register" "(" ... ")"))*
    /// Empty brackets leave the size to the initial value, and are allowed only where `unsized` can say so.
    Declaration ReadDeclarator(const Type& type, bool* unsized = nullptr) {
        // Each declarator works on its own copy of the type, so in "float a[2], b" the brackets do
        // not reach b.
        Declaration declaration{type, std::string(tokens_.ExpectWord())};
        for (; tokens_.Accept("["); tokens_.Expect("]")) {
            if (unsized && tokens_.Is("]")) {
                *unsized = true;
            } else {
                MakeArray(declaration.type, ReadWhole(1, kMaxComponents));
            }
        }
        while (tokens_.Accept(":")) {
            const std::string_view word = tokens_.ExpectWord();
            // A word with parentheses, such as register(c0), is passed over here but remains in
            // the shaders' text. Without them it is the semantic, and the last one given counts.
            if (tokens_.Accept("(")) {
                tokens_.SkipTo(")");
                tokens_.Next();
            } else {
                declaration.semantic = word;
            }
        }
        return declaration;
    }

    /// An array of arrays is one long array to the effect.
    void MakeArray(Type& type, uint64_t size) const {
        const uint64_t elements = size * std::max(type.array_size, 1u);
        // Components() already includes earlier brackets: for float4 a[2][3] the second call
        // checks 3 * 8 = 24 numbers and sets 6 elements. Samplers and other objects hold no
        // numbers, so the element count needs its own limit. A size of 0 arises when an initial
        // value is too short for one element.
        if (size == 0 || elements > kMaxComponents || size * type.Components() > kMaxComponents)
            tokens_.Fail("the array's size is out of range");
        type.array_size = static_cast<uint32_t>(elements);
    }

    /// global: storage type (function | variable ("," variable)* ";" | ";")
    void ReadGlobal() {
        const size_t start = tokens_.Position();
        const Storage storage = ReadStorage();
        const Type type = ReadType();
        // The type is read and the name is still ahead, so a parenthesis one token further means a
        // function. Its text stays for the shader compiler.
        if (tokens_.Peek(1).text == "(") return SkipFunction();
        if (!tokens_.Is(";")) {
            do {
                storage.is_static ? ReadStatic(type) : ReadParameter(type, storage);
            } while (tokens_.Accept(","));
        }
        tokens_.Expect(";");
        // Strings and shader variables vanish with their type and name. For other parameters
        // ReadParameter hides no more than what follows the declarator.
        if (type.element == Element::String || type.IsShader()) HideSince(start);
    }

    /// function: name "(" ... ")" (":" semantic)? ("{" ... "}" | ";")
    void SkipFunction() {
        tokens_.SkipTo("{;");
        if (tokens_.Next().text == ";") return;
        tokens_.SkipTo("}");
        tokens_.Next();
    }

    /// A static is the shaders' own. Where we can evaluate it, the frame may use it too.
    void ReadStatic(const Type& type) {
        const size_t start = tokens_.Position();
        try {
            bool unsized = false;
            Variable variable{ReadDeclarator(type, &unsized)};
            tokens_.Expect("=");
            ReadValue(variable, unsized);
            // Something else after the value means that the expression was not read to its end, so
            // the number is not to be used.
            if (!variable.numbers.empty() && (tokens_.Is(",") || tokens_.Is(";"))) {
                CountVariable();
                // The declared type decides, not how the value is written: a static float set to 1
                // still divides as a float.
                statics_[variable.name] = {variable.numbers, type.element != Element::Float};
            }
        } catch (const Error&) {
            // Goes back to the name, so that the skip below starts from a known place however far
            // the attempt came.
            tokens_.Rewind(start);
        }
        tokens_.SkipTo(",;");
    }

    /// variable: declarator annotations? ("=" value)?
    void ReadParameter(const Type& type, Storage storage) {
        bool unsized = false;
        Parameter parameter{{ReadDeclarator(type, &unsized)}, storage.shared};
        if (effect_.FindParameter(parameter.name)) tokens_.Fail("'" + parameter.name + "' is declared twice");
        // `type` is the type before the name, while parameter.type includes the brackets. Objects
        // may not be arrays or void, and structures may not contain objects.
        if (type.shape == Shape::Object ? parameter.type.array_size || unsized || type.element == Element::Void
                                        : !HoldsOnlyNumbers(type)) {
            tokens_.Fail("a parameter cannot have the type of '" + parameter.name + "'");
        }
        // Taken after the declarator, so the name, size, semantic and register stay visible to the
        // shader compiler.
        const size_t start = tokens_.Position();
        parameter.annotations = ReadAnnotations();
        if (type.IsShader()) {
            tokens_.Expect("=");
            // A shader variable does not become a parameter of the effect; passes find its shader
            // through this table.
            shaders_[parameter.name] = ReadShader(type);
            return;
        }
        if (tokens_.Accept("=")) {
            ReadValue(parameter, unsized);
        } else if (unsized) {
            // There is no "=" here, so this call serves to raise the error: empty brackets need a
            // value to give the size.
            tokens_.Expect("=");
        }
        if (!unsized) HideSince(start);  // the shader compiler too needs the values to know the size
        CountVariable();
        // Added last, so a parameter cannot refer to itself in its own value.
        effect_.parameters.push_back(std::move(parameter));
    }

    /// annotations: "<" (type declarator "=" value ";")* ">"
    std::vector<Variable> ReadAnnotations() {
        std::vector<Variable> annotations;
        if (!tokens_.Accept("<")) return annotations;
        while (!tokens_.Accept(">")) {
            Variable& annotation = annotations.emplace_back(Variable{ReadDeclarator(ReadTypeName())});
            if (annotation.type.IsSampler()) tokens_.Fail("an annotation cannot be a sampler");
            tokens_.Expect("=");
            ReadValue(annotation, false);
            tokens_.Expect(";");
            CountVariable();
        }
        return annotations;
    }

    /// value: string+ | "sampler_state" states | constant
    void ReadValue(Variable& variable, bool unsized) {
        Type& type = variable.type;
        if (type.element == Element::String && type.array_size == 0) {
            do {
                if (tokens_.Peek().kind != Token::Kind::String) tokens_.Fail("expected a string");
                // Strings that follow one another are joined, and at least one is required.
                variable.text += Str_Unescape(Str_StripQuotes(tokens_.Next().text));
            } while (tokens_.Peek().kind == Token::Kind::String);
        } else if (type.IsSampler()) {
            tokens_.Expect("sampler_state");
            variable.sampler_states = ReadStates(true);
        } else {
            if (!HoldsOnlyNumbers(type) || type.Components() == 0)
                tokens_.Fail("'" + variable.name + "' cannot have a value");
            const Constant value = ReadFrameConstant();
            // Eight numbers for float4 a[] give two elements. Nine also give two, and FitConstant
            // then rejects them, since 9 is not 8.
            if (unsized) MakeArray(type, value.numbers.size() / type.Components());
            variable.numbers = FitConstant(value, type, tokens_);
        }
    }

    /// Beside the statics, the value of a state can use the names that the state gives its values.
    Constant ReadFrameConstant(const StateInfo* state = nullptr) {
        return ReadConstant(tokens_, [&](std::string_view name) -> std::optional<Constant> {
            // The state's own names are tried first, so they win over a static of the same name.
            if (const auto value = state ? state->FindConstant(name) : std::nullopt)
                return Constant{{double(*value)}, true};
            const auto found = statics_.find(name);
            return found == statics_.end() ? std::nullopt : std::optional(found->second);
        });
    }

    uint32_t ReadWhole(uint32_t lowest, uint32_t highest) {
        const double number = FitConstant(ReadFrameConstant(), *BuiltInType("int"), tokens_)[0];
        // Written as a negation so that a NaN fails too. The check must precede IntegerBits, which
        // would silently cut a large number to 32 bits.
        if (!(number >= lowest && number <= highest))
            tokens_.Fail(Str_Format("expected a number from %u to %u", lowest, highest));
        return IntegerBits(number);
    }

    /// A few bytes of text can declare a large array, so bound what they all come to.
    void CountVariable() {
        if (++variables_ > kMaxVariables) tokens_.Fail("the effect has too many variables");
    }

    // Techniques and states

    std::string ReadOptionalName() {
        return std::string(tokens_.Peek().kind == Token::Kind::Word ? tokens_.Next().text : "");
    }

    /// technique: "technique" name? annotations? "{" ("pass" name? annotations? states ";"?)* "}"
    Technique ReadTechnique() {
        // A braced list is evaluated from left to right, which reads the name before the
        // annotations. Parentheses in place of the braces would leave that order open. The passes
        // below depend on the same rule.
        Technique technique{ReadOptionalName(), ReadAnnotations(), {}};
        tokens_.Expect("{");
        while (!tokens_.Accept("}")) {
            tokens_.Expect("pass");
            technique.passes.push_back({ReadOptionalName(), ReadAnnotations(), ReadStates(false)});
            tokens_.Accept(";");
        }
        return technique;
    }

    /// states: "{" (name ("[" constant "]")? "=" state_value ";")* "}"
    std::vector<State> ReadStates(bool in_sampler) {
        std::vector<State> states;
        tokens_.Expect("{");
        while (!tokens_.Accept("}")) {
            const StateInfo* info = FindState(tokens_.Peek().text);
            if (!info || (in_sampler && !info->BelongsToSampler())) {
                tokens_.Fail("'" + std::string(tokens_.Peek().text) + "' is not a state of a " +
                             (in_sampler ? "sampler" : "pass"));
            }
            tokens_.Next();
            // The index stays 0 without brackets, and the value stays Null if ReadStateValue
            // returns early.
            State& state = states.emplace_back(State{info->Operation(), 0, info->ValueType(), Null{}});
            if (tokens_.Accept("[")) {
                state.index = ReadWhole(0, info->MaxIndex());
                tokens_.Expect("]");
            }
            tokens_.Expect("=");
            ReadStateValue(state, *info);
            tokens_.Expect(";");
        }
        return states;
    }

    /// state_value: "NULL" | shader | reference | constant
    void ReadStateValue(State& state, const StateInfo& info) {
        const bool takes_object = state.type.shape == Shape::Object;
        // Textures and shaders can be switched off with NULL or 0; a sampler cannot.
        if (takes_object && !state.type.IsSampler() && (tokens_.Accept("NULL") || tokens_.Accept("0"))) return;

        const auto name = AcceptReference(info);
        if (state.type.IsShader()) {
            const auto named = name ? shaders_.find(*name) : shaders_.end();
            if (name && named == shaders_.end()) tokens_.Fail("'" + std::string(*name) + "' is not a shader");
            // Passes that name the same variable share one shader, while one written in place adds
            // a new entry to the effect.
            state.value = name ? named->second : ReadShader(state.type);
        } else if (name) {
            const Parameter* parameter = effect_.FindParameter(*name);
            if (!parameter || !CanFeed(parameter->type, state.type, info.LoadsRegisters())) {
                tokens_.Fail("'" + std::string(*name) + "' is not a parameter of the type that " +
                             std::string(info.name) + " takes");
            }
            state.value = ParameterName{parameter->name};
        } else if (takes_object) {
            tokens_.Fail(std::string(info.name) + " takes a parameter, not '" + std::string(tokens_.Peek().text) + "'");
        } else {
            // The type goes by reference, since a run of registers can turn it into an array.
            state.value = ReadStateNumbers(state.type, info);
        }
    }

    /// reference: "<" name ">" | "(" name ")" | name, where the last two name a parameter or a shader
    std::optional<std::string_view> AcceptReference(const StateInfo& info) {
        if (tokens_.Accept("<")) {
            const std::string_view name = tokens_.ExpectWord();
            tokens_.Expect(">");
            // In angle brackets the name is returned unchecked, and the caller reports one it does
            // not know.
            return name;
        }
        // The closing parenthesis must follow the name directly, so "(a + 1)" is read as an
        // expression.
        const bool bracketed = tokens_.Is("(") && tokens_.Peek(2).text == ")";
        const std::string_view name = tokens_.Peek(bracketed ? 1 : 0).text;
        // A name that the state itself defines is a constant even if a parameter shares it.
        // Nothing has been taken from the tokens yet, so ReadFrameConstant can start at the same
        // place.
        if (info.FindConstant(name) || !(effect_.FindParameter(name) || shaders_.contains(name))) return std::nullopt;
        // Moves forward, not back: over "(", the name and ")", or over the name alone.
        tokens_.Rewind(tokens_.Position() + (bracketed ? 3 : 1));
        return name;
    }

    Numbers ReadStateNumbers(Type& type, const StateInfo& info) {
        const Constant value = ReadFrameConstant(&info);
        // Four numbers become one colour word; a single number is taken as the finished word.
        if (info.TakesColor() && value.numbers.size() == 4) return {PackColor(value.numbers)};
        // More numbers than the state's type holds fill the registers that follow: eight for a
        // type of four make an array of two.
        if (info.LoadsRegisters() && value.numbers.size() > type.Components())
            MakeArray(type, value.numbers.size() / type.Components());
        return FitConstant(value, type, tokens_);
    }

    /// shader: "compile" profile name "(" ")" | "asm" "{" ... "}"
    ShaderIndex ReadShader(const Type& type) {
        Shader shader{tokens_.Peek().line};
        if (tokens_.Accept("asm")) {
            tokens_.Expect("{");
            // From here the line is that of the first token of the assembly, which is also where
            // the source starts. Assemble adds the assembler's own line numbers to it.
            shader.line = tokens_.Peek().line;
            const size_t start = tokens_.Position();
            while (!tokens_.Is("}")) tokens_.Next();
            shader.source = tokens_.TextSince(start);
            tokens_.Next();
        } else {
            tokens_.Expect("compile");
            shader.profile = tokens_.ExpectWord();
            // An empty profile marks assembly, and ProfilesFrom builds on the three letters
            // checked here. Whether the entry function exists is left to the compiler.
            if (!shader.profile.starts_with(type.element == Element::PixelShader ? "ps_" : "vs_")) {
                tokens_.Fail("'" + shader.profile + "' is not a profile for this kind of shader");
            }
            shader.source = tokens_.ExpectWord();
            tokens_.Expect("(");
            tokens_.Expect(")");
        }
        effect_.shaders.push_back(std::move(shader));
        // An index stays valid while the list of shaders grows, which a pointer would not.
        return {effect_.shaders.size() - 1};
    }

    std::string_view text_;
    Tokens tokens_;
    Description effect_;
    ByName<Type> types_;
    ByName<Constant> statics_;
    ByName<ShaderIndex> shaders_;
    // Counts parameters, annotations and the statics that could be evaluated.
    size_t variables_ = 0;
};

}  // namespace

std::variant<Description, Error> Parse(std::string_view text) {
    try {
        return Parser(text).Effect();
    } catch (const Error& error) {
        // Turns the thrown Error into a result; other exceptions, such as a lack of memory, go on
        // to the caller.
        return error;
    }
}

}  // namespace tesmar::fx
