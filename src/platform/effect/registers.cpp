/*
 * Splits or moves the register states of each pass, then writes the moved ones into shader code.
 * SpreadRegisterStates has to run first: it cuts lists of numbers into single states and records
 * long float parameters as bindings of the pass's assembly shader. CodeWithBindings later turns
 * those bindings into a constant table and puts it right after the version token.
 */
#include "platform/effect/registers.h"

#include <algorithm>

#include "platform/effect/states.h"

namespace tesmar::fx {
namespace {

constexpr uint32_t kCommentToken = 0xFFFE;
constexpr uint16_t kFloatRegisters = 2;
constexpr uint16_t kMatrixByColumns = 3;
constexpr uint32_t kTableHeaderSize = 28;
constexpr uint32_t kTableEntrySize = 20;

// A matrix is kept by columns, so a float4x3 takes 3 registers and an array of two of them 6. An
// array size of 0 means no array and counts as one.
uint32_t RegisterCount(const Type& type) {
    return (type.shape == Shape::Matrix ? type.columns : 1) * std::max(type.array_size, 1u);
}

/// The assembly shader of the pass that `state` loads registers for, or null.
Shader* AssemblyFor(const State& state, const Pass& pass, Description& effect) {
    const Element kind =
        StateFor(state.operation).name.starts_with("Pixel") ? Element::PixelShader : Element::VertexShader;
    for (const State& other : pass.states) {
        const auto* shader = std::get_if<ShaderIndex>(&other.value);
        // An empty profile marks assembly; a shader with a profile is passed over.
        if (shader && other.type.element == kind && effect.shaders[shader->index].profile.empty())
            return &effect.shaders[shader->index];
    }
    return nullptr;
}

void AppendPerRegister(State state, std::vector<State>& states) {
    // A copy, because the loop overwrites the value it came from.
    const Numbers numbers = std::get<Numbers>(state.value);
    state.type.array_size = 0;
    // The numbers must fill whole registers, as the loop ends only on the exact end. Eight numbers
    // of a float4 state at index 10 become states at 10 and 11.
    for (auto first = numbers.begin(); first != numbers.end(); first += state.type.columns, ++state.index) {
        state.value = Numbers(first, first + state.type.columns);
        states.push_back(state);
    }
}

/// Whether the state could be handed to the pass's shader.
bool MoveIntoShader(const State& state, const Pass& pass, Description& effect) {
    const auto* reference = std::get_if<ParameterName>(&state.value);
    if (!reference || !StateFor(state.operation).LoadsRegisters()) return false;
    const Parameter& parameter = *effect.FindParameter(reference->name);
    Shader* shader = AssemblyFor(state, pass, effect);
    if (!shader || parameter.type.element != Element::Float || RegisterCount(parameter.type) == 1) return false;
    shader->bindings.push_back({parameter, state.index});
    return true;
}

/// A header, an entry for each binding, then the types and names that the entries point to.
Bytes ConstantTable(uint32_t version, const std::vector<RegisterBinding>& bindings) {
    const uint32_t count = static_cast<uint32_t>(bindings.size());
    ByteWriter table, tail;
    // Offsets count from the start of the table: with two bindings the tail begins at 28 + 2 * 20
    // = 68. Each must be taken before its data is written.
    const auto tail_offset = [&] {
        return static_cast<uint32_t>(kTableHeaderSize + count * kTableEntrySize + tail.Size());
    };

    const uint32_t empty_text = tail_offset();
    tail.U32(0);
    for (uint32_t word : {kTableHeaderSize, empty_text, version, count, kTableHeaderSize, 0u, empty_text})
        table.U32(word);

    for (const auto& [parameter, first_register] : bindings) {
        const Type& type = parameter.type;
        const uint32_t type_offset = tail_offset();
        const uint32_t shape = type.shape == Shape::Matrix ? kMatrixByColumns : static_cast<uint32_t>(type.shape);
        for (uint32_t half :
             {shape, static_cast<uint32_t>(type.element), type.rows, type.columns, std::max(type.array_size, 1u), 0u}) {
            tail.U16(static_cast<uint16_t>(half));
        }
        tail.U32(0);  // no members

        table.U32(tail_offset());
        // Rounds up to a multiple of four with at least one byte to spare: 3 letters take 4 bytes,
        // 4 take 8.
        tail.FixedText(parameter.name, (parameter.name.size() + 4) / 4 * 4);
        for (uint32_t half : {uint32_t{kFloatRegisters}, first_register, RegisterCount(type), 0u})
            table.U16(static_cast<uint16_t>(half));
        table.U32(type_offset);
        table.U32(0);  // no default value
    }
    table.Append(tail.Data());
    return table.Release();
}

}  // namespace

void SpreadRegisterStates(Description& effect) {
    for (Technique& technique : effect.techniques) {
        for (Pass& pass : technique.passes) {
            std::vector<State> states;
            for (const State& state : pass.states) {
                if (state.type.array_size != 0) {
                    AppendPerRegister(state, states);
                } else if (!MoveIntoShader(state, pass, effect)) {
                    states.push_back(state);
                }
            }
            // Replaced only now, since AssemblyFor searches the old list during the loop.
            pass.states = std::move(states);
        }
    }
}

Bytes CodeWithBindings(const Shader& shader) {
    if (shader.bindings.empty()) return shader.code;
    ByteReader code(shader.code);
    const uint32_t version = code.U32();
    const Bytes table = ConstantTable(version, shader.bindings);

    ByteWriter out;
    out.U32(version);
    // The high half counts the words that follow, the tag included: a table of 76 bytes gives 1 +
    // 19 = 20. This needs a table size divisible by four.
    out.U32(kCommentToken | static_cast<uint32_t>(1 + table.size() / 4) << 16);
    out.FixedText("CTAB", 4);
    out.Append(table);
    out.Append(code.Rest());
    return out.Release();
}

}  // namespace tesmar::fx
