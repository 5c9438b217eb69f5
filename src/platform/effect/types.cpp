#include "platform/effect/types.h"

#include "base/text.h"

namespace tesmar::fx {
namespace {

struct NamedElement {
    std::string_view name;
    Element element;
};

constexpr NamedElement kNumbers[] = {
    {"bool", Element::Bool}, {"int", Element::Int},    {"uint", Element::Int},     {"dword", Element::Int},
    {"DWORD", Element::Int}, {"half", Element::Float}, {"double", Element::Float}, {"float", Element::Float},
};

// Unlike the numbers, these may be written in any case.
constexpr NamedElement kObjects[] = {
    {"string", Element::String},
    {"texture", Element::Texture},
    {"texture1D", Element::Texture1D},
    {"texture2D", Element::Texture2D},
    {"texture3D", Element::Texture3D},
    {"textureCUBE", Element::TextureCube},
    {"sampler", Element::Sampler},
    {"sampler1D", Element::Sampler1D},
    {"sampler2D", Element::Sampler2D},
    {"sampler3D", Element::Sampler3D},
    {"samplerCUBE", Element::SamplerCube},
    {"pixelshader", Element::PixelShader},
    {"vertexshader", Element::VertexShader},
};

/// suffix: nothing | columns | rows "x" columns
std::optional<Type> NumericType(Element element, std::string_view suffix) {
    const auto size_at = [&](size_t i) { return suffix[i] >= '1' && suffix[i] <= '4' ? uint32_t(suffix[i] - '0') : 0; };
    if (suffix.empty()) return Type{element, Shape::Scalar};
    if (suffix.size() == 1 && size_at(0)) return Type{element, Shape::Vector, 1, size_at(0)};
    if (suffix.size() == 3 && size_at(0) && suffix[1] == 'x' && size_at(2)) {
        return Type{element, Shape::Matrix, size_at(0), size_at(2)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Type> BuiltInType(std::string_view name) {
    if (name == "vector") name = "float4";
    if (name == "matrix") name = "float4x4";
    for (const NamedElement& number : kNumbers) {
        if (name.starts_with(number.name)) return NumericType(number.element, name.substr(number.name.size()));
    }
    for (const NamedElement& object : kObjects) {
        if (Str_EqualNoCase(name, object.name)) return Type{object.element};
    }
    return std::nullopt;
}

}  // namespace tesmar::fx
