// A parameter whose variable does not exist, or points to nothing, is zero.
#include "gfx/material/effect_bindings.h"

#include <algorithm>
#include <bit>
#include <string>

#include "base/text.h"
#include "core/objects/names.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "script/operands/pointers.h"

namespace tesmar {
namespace {

// Ties effect parameters to script variables in two phases. While an effect is compiled, Add sorts
// each parameter by type and name suffix and stores where its value is to be found; after that,
// Apply copies the present values into the effect on each update of the material. What is stored
// is mostly an address rather than a value, so scripts may change their variables freely in
// between. Bitmaps found by name are the exception: they are held directly, and Forget must clear
// them before they go.
constexpr size_t kTriple = 3;

/// The name without the suffix, if it has that.
std::optional<std::string> VariableName(std::string_view parameter, std::string_view suffix) {
    // A name that consists of the suffix alone yields nothing: "tint_var" gives "tint", but "_var"
    // gives no name.
    if (parameter.size() <= suffix.size() || !parameter.ends_with(suffix)) return std::nullopt;
    return std::string(parameter.substr(0, parameter.size() - suffix.size()));
}

std::optional<CompiledVariable> FindVariable(const std::string& name) {
    return Script_Program() ? Script_Program()->FindVariable(name.c_str()) : std::nullopt;
}

bool IsTexture(D3DXPARAMETER_TYPE type) { return type >= D3DXPT_TEXTURE && type <= D3DXPT_TEXTURECUBE; }

// A pointer variable can point to an object of another kind, whose memory must not be read as a
// BMAP. Objects without a handle are let through whatever their kind.
BMAP* AsBitmap(void* object) {
    const bool is_bitmap = object && (Obj_Kind(object) == ObjectKind::kBmap || Obj_Handle(object) == kNoHandle);
    return is_bitmap ? static_cast<BMAP*>(object) : nullptr;
}

}  // namespace

void EffectBindings::Add(D3DXHANDLE parameter, const D3DXPARAMETER_DESC& description) {
    if (IsTexture(description.Type)) {
        if (const auto name = VariableName(description.Name, "_bmap")) AddTexture(parameter, *name);
    } else if (description.Type == D3DXPT_FLOAT) {
        // In floats: a float4 of 16 bytes has room for 4, a float4x4 for 16.
        const size_t capacity = description.Bytes / sizeof(float);
        if (const auto name = VariableName(description.Name, "_var")) AddNumbers(parameter, capacity, *name, true);
        if (const auto name = VariableName(description.Name, "_flt")) AddNumbers(parameter, capacity, *name, false);
    }
}

void EffectBindings::AddTexture(D3DXHANDLE parameter, const std::string& name) {
    // The entry is added before the lookup, so a texture parameter whose name is unknown still
    // counts as bound, with neither pointer nor bitmap.
    Texture& texture = textures_.emplace_back(Texture{parameter});
    const NameEntry* entry = ObjName_Peek(name);
    // A script pointer wins over an engine object of the same name. Its address is kept, not its
    // target, so a later assignment shows at the next Apply.
    if (const auto variable = FindVariable(name); variable && variable->is_pointer) {
        texture.pointer = static_cast<void**>(variable->address);
    } else if (entry && entry->object && entry->kind == ObjectKind::kPointer) {
        texture.pointer = static_cast<POINTER*>(entry->object)->variable;
    } else if (entry && entry->kind == ObjectKind::kBmap) {
        texture.bitmap = static_cast<BMAP*>(entry->object);
    }
}

void EffectBindings::AddNumbers(D3DXHANDLE parameter, size_t capacity, const std::string& name, bool fixed_point) {
    Numbers numbers = {parameter, FindVariable(name), fixed_point, Order::AsStored};
    // Without a variable the whole parameter is filled, with zeros.
    size_t count = capacity;
    if (numbers.variable) {
        const std::string_view type = numbers.variable->type_name;
        const Order order = type == "VECTOR" ? Order::Position : type == "COLOR" ? Order::Color : Order::AsStored;
        count = numbers.variable->is_pointer ? 1 : numbers.variable->size / sizeof(var);
        // One triple, be it behind a pointer or followed by padding; an array of them is passed as it is.
        if (order != Order::AsStored && count < 2 * kTriple) {
            count = kTriple;
            if (fixed_point) numbers.order = order;
        }
    }
    // Limits reads to the variable and writes to the parameter: a COLOR for a float4 sets 3
    // floats, for a float2 only 2.
    numbers.values.resize(std::min(count, capacity));
    if (!numbers.values.empty()) numbers_.push_back(std::move(numbers));
}

void EffectBindings::Apply(ID3DXEffect& effect) {
    for (const Texture& texture : textures_) {
        effect.SetTexture(texture.parameter,
                          Bmap_GetTexture(texture.pointer ? AsBitmap(*texture.pointer) : texture.bitmap));
    }
    for (Numbers& numbers : numbers_) {
        // Looked up on each call, for a pointer variable may have been given another target.
        const auto* words = static_cast<const var*>(numbers.variable ? numbers.variable->Target() : nullptr);
        for (size_t i = 0; i < numbers.values.size(); ++i) {
            // Blue, green, red become red, green, blue; x, y, z become x, z, y.
            const size_t from = numbers.order == Order::Color      ? 2 - i
                                : numbers.order == Order::Position ? (kTriple - i) % kTriple
                                                                   : i;
            // With "_flt" the word already holds the bits of a float, so it is reinterpreted, not
            // converted. The reordered indices stay within 0 to 2, as a reordered entry has at
            // most three values.
            const var word = words ? words[from] : 0;
            numbers.values[i] = numbers.fixed_point ? Var_ToFloat(word) : std::bit_cast<float>(word);
        }
        effect.SetFloatArray(numbers.parameter, numbers.values.data(), numbers.values.size());
    }
}

void EffectBindings::Forget(const BMAP* bitmap) {
    for (Texture& texture : textures_) {
        // Entries that go through a pointer variable need nothing here, since Apply reads that
        // variable afresh.
        if (texture.bitmap == bitmap) texture.bitmap = nullptr;
    }
}

}  // namespace tesmar
