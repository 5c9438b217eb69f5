#include "platform/effect/writer.h"

#include <algorithm>

#include "platform/effect/constant.h"
#include "platform/effect/registers.h"

namespace tesmar::fx {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kSharedFlag = 1;

/// Whose states a resource belongs to: a pass of a technique, or (without a technique) a sampler parameter.
struct Owner {
    uint32_t technique;
    uint32_t index;
};

enum class Resource : uint32_t { Code, ParameterName };

template <class Container>
uint32_t Count(const Container& items) {
    return static_cast<uint32_t>(items.size());
}

uint32_t Size(const ByteWriter& writer) { return static_cast<uint32_t>(writer.Size()); }

void PutBlock(ByteWriter& out, ByteSpan bytes) {
    out.U32(Count(bytes));
    out.Append(bytes);
    out.Zeros(-bytes.size() % 4);
}

ByteSpan Terminated(const std::string& text) { return AsBytes(text.c_str(), text.size() + 1); }

/// Writes a value of `type` from the front of `numbers`, and zeros once those run out.
void PutNumbers(ByteWriter& out, const Type& type, std::span<const double>& numbers) {
    for (uint32_t element = 0; element < std::max(type.array_size, 1u); ++element) {
        for (const Declaration& member : type.members) PutNumbers(out, member.type, numbers);
        for (uint32_t i = 0; type.shape != Shape::Struct && i < type.rows * type.columns; ++i) {
            const double number = numbers.empty() ? 0 : numbers.front();
            if (!numbers.empty()) numbers = numbers.subspan(1);
            if (type.element == Element::Float) {
                out.F32(static_cast<float>(number));
            } else {
                out.U32(type.element == Element::Bool ? number != 0 : IntegerBits(number));
            }
        }
    }
}

class Writer {
public:
    explicit Writer(const Description& effect) : effect_(effect) { pool_.U32(0); }  // offset 0 is "no name"

    Bytes File() {
        ByteWriter body;
        for (uint32_t i = 0; i < Count(effect_.parameters); ++i) PutParameter(body, i);
        for (uint32_t i = 0; i < Count(effect_.techniques); ++i) PutTechnique(body, i);

        ByteWriter file;
        file.U32(kCompiledEffectTag);
        file.U32(Size(pool_));
        file.Append(pool_.Data());
        for (uint32_t count : {Count(effect_.parameters), Count(effect_.techniques), Count(effect_.shaders), objects_})
            file.U32(count);
        file.Append(body.Data());
        file.U32(string_count_);
        file.U32(resource_count_);
        file.Append(strings_.Data());
        file.Append(resources_.Data());
        return file.Release();
    }

private:
    /// Moves a finished record into the pool and gives its offset.
    uint32_t Pool(const ByteWriter& record) {
        const uint32_t offset = Size(pool_);
        pool_.Append(record.Data());
        return offset;
    }

    uint32_t PoolName(const std::string& name) {
        if (name.empty()) return 0;
        ByteWriter record;
        PutBlock(record, Terminated(name));
        return Pool(record);
    }

    void PutType(ByteWriter& out, const Declaration& declaration) {
        const Type& type = declaration.type;
        out.Write(type.element);
        out.Write(type.shape);
        out.U32(PoolName(declaration.name));
        out.U32(PoolName(declaration.semantic));
        out.U32(type.array_size);
        if (type.shape == Shape::Struct) {
            out.U32(Count(type.members));
            for (const Declaration& member : type.members) PutType(out, member);
        } else if (type.shape != Shape::Object) {
            const bool columns_first = type.shape == Shape::Vector;
            out.U32(columns_first ? type.columns : type.rows);
            out.U32(columns_first ? type.rows : type.columns);
        }
    }

    void PutValue(ByteWriter& out, const Variable& variable, Owner owner) {
        const Type& type = variable.type;
        if (type.IsSampler()) {
            out.U32(Count(variable.sampler_states));
            PutStates(out, variable.sampler_states, owner);
        } else if (type.shape == Shape::Object) {
            const uint32_t object = objects_++;
            out.U32(object);
            if (type.element != Element::String) return;
            ++string_count_;
            strings_.U32(object);
            PutBlock(strings_, Terminated(variable.text));
        } else {
            std::span<const double> numbers = variable.numbers;
            PutNumbers(out, type, numbers);
        }
    }

    /// Pools the type and the value, and writes their offsets.
    void PutVariable(ByteWriter& out, const Variable& variable, Owner owner = {}) {
        ByteWriter type, value;
        PutType(type, variable);
        PutValue(value, variable, owner);
        out.U32(Pool(type));
        out.U32(Pool(value));
    }

    void AddResource(Owner owner, uint32_t state, Resource kind, ByteSpan bytes) {
        ++resource_count_;
        for (uint32_t word : {owner.technique, owner.index, kNone, state}) resources_.U32(word);
        resources_.Write(kind);
        PutBlock(resources_, bytes);
    }

    void PutStates(ByteWriter& out, const std::vector<State>& states, Owner owner) {
        for (uint32_t i = 0; i < Count(states); ++i) {
            const State& state = states[i];
            const Numbers* numbers = std::get_if<Numbers>(&state.value);
            out.U32(state.operation);
            out.U32(state.index);
            PutVariable(out, {{state.type}, numbers ? *numbers : Numbers()});
            if (const auto* shader = std::get_if<ShaderIndex>(&state.value)) {
                AddResource(owner, i, Resource::Code, CodeWithBindings(effect_.shaders[shader->index]));
            } else if (const auto* parameter = std::get_if<ParameterName>(&state.value)) {
                AddResource(owner, i, Resource::ParameterName, Terminated(parameter->name));
            }
        }
    }

    void PutAnnotations(ByteWriter& out, const std::vector<Variable>& annotations) {
        for (const Variable& annotation : annotations) PutVariable(out, annotation);
    }

    void PutParameter(ByteWriter& out, uint32_t index) {
        const Parameter& parameter = effect_.parameters[index];
        PutVariable(out, parameter, {kNone, index});
        out.U32(parameter.shared ? kSharedFlag : 0);
        out.U32(Count(parameter.annotations));
        PutAnnotations(out, parameter.annotations);
    }

    void PutTechnique(ByteWriter& out, uint32_t index) {
        const Technique& technique = effect_.techniques[index];
        out.U32(PoolName(technique.name));
        out.U32(Count(technique.annotations));
        out.U32(Count(technique.passes));
        PutAnnotations(out, technique.annotations);
        for (uint32_t i = 0; i < Count(technique.passes); ++i) {
            const Pass& pass = technique.passes[i];
            out.U32(PoolName(pass.name));
            out.U32(Count(pass.annotations));
            out.U32(Count(pass.states));
            PutAnnotations(out, pass.annotations);
            PutStates(out, pass.states, {index, i});
        }
    }

    const Description& effect_;
    ByteWriter pool_;
    ByteWriter strings_;
    ByteWriter resources_;
    uint32_t string_count_ = 0;
    uint32_t resource_count_ = 0;
    uint32_t objects_ = 1;  // the loader keeps object 0 for states that have none
};

}  // namespace

Bytes Write(const Description& effect) { return Writer(effect).File(); }

}  // namespace tesmar::fx
