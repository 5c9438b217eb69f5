// An effect as plain data: what the parser reads from text and the writer turns into a compiled effect.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/bytes.h"

namespace tesmar::fx {

/// The values are those of a compiled effect.
enum class Element : uint32_t {
    Void,
    Bool,
    Int,
    Float,
    String,
    Texture,
    Texture1D,
    Texture2D,
    Texture3D,
    TextureCube,
    Sampler,
    Sampler1D,
    Sampler2D,
    Sampler3D,
    SamplerCube,
    PixelShader,
    VertexShader,
};
enum class Shape : uint32_t { Scalar = 0, Vector = 1, Matrix = 2, Object = 4, Struct = 5 };

struct Declaration;

struct Type {
    Element element = Element::Void;
    Shape shape = Shape::Object;
    uint32_t rows = 1;
    uint32_t columns = 1;
    uint32_t array_size = 0;  ///< 0 for what is no array
    std::vector<Declaration> members;

    bool IsTexture() const { return element >= Element::Texture && element <= Element::TextureCube; }
    bool IsSampler() const { return element >= Element::Sampler && element <= Element::SamplerCube; }
    bool IsShader() const { return element == Element::PixelShader || element == Element::VertexShader; }

    /// How many numbers a value of this type holds.
    uint64_t Components() const;
};

struct Declaration {
    Type type;
    std::string name = {};
    std::string semantic = {};
};

/// Numbers in row order. A double holds every bool, int and float exactly.
using Numbers = std::vector<double>;

/// A parameter that an assembly shader expects in its float registers.
struct RegisterBinding {
    Declaration parameter;
    uint32_t first_register;
};

struct Shader {
    int line = 0;
    std::string profile = {};  ///< empty for assembly
    std::string source = {};   ///< the entry function's name, or the assembly text
    Bytes code = {};           ///< filled in between parsing and writing
    std::vector<RegisterBinding> bindings = {};
};

struct ParameterName {
    std::string name;
};
struct ShaderIndex {
    size_t index;
};
struct Null {};

/// One assignment in a pass or a sampler_state block.
struct State {
    uint32_t operation = 0;  ///< see states.h
    uint32_t index = 0;      ///< the stage, light or register
    Type type;
    std::variant<Null, Numbers, ParameterName, ShaderIndex> value;
};

/// A parameter or an annotation. Its type says which of the values counts.
struct Variable : Declaration {
    Numbers numbers = {};  ///< empty for all zeros
    std::string text = {};
    std::vector<State> sampler_states = {};
};

struct Parameter : Variable {
    bool shared = false;
    std::vector<Variable> annotations = {};
};

struct Pass {
    std::string name;
    std::vector<Variable> annotations;
    std::vector<State> states;
};

struct Technique {
    std::string name;
    std::vector<Variable> annotations;
    std::vector<Pass> passes;
};

struct Description {
    std::vector<Parameter> parameters;
    std::vector<Technique> techniques;
    std::vector<Shader> shaders;
    std::string hlsl;  ///< the text with all that a shader compiler does not take blanked out, line for line

    const Parameter* FindParameter(std::string_view name) const;
};

/// Why an effect does not compile.
struct Error {
    int line;
    std::string message;
};

}  // namespace tesmar::fx
