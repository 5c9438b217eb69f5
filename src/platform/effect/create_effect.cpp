/*
 * Gives effect text to the system's own compiler where a single probe finds that it has one, and
 * otherwise builds the compiled effect here. On that second path the text is marked, preprocessed,
 * unmarked and parsed into a description; its shaders then get their code one after another, and
 * the result is written as bytes for D3DXCreateEffect to load. One LineMap serves the whole path,
 * since the numbers it hands out while marking are what later turn an error's line into the place
 * where it was written. The first error ends the work and comes back as text beside E_FAIL.
 */
#include "platform/effect/create_effect.h"

#include <float.h>

#include <charconv>
#include <cstring>
#include <list>
#include <optional>

#include "base/text.h"
#include "platform/com_ptr.h"
#include "platform/effect/line_map.h"
#include "platform/effect/parser.h"
#include "platform/effect/writer.h"

namespace tesmar {
namespace {

using Buffer = ComPtr<ID3DXBuffer>;

// The flags of an effect that concern its shaders.
constexpr DWORD kShaderFlags = D3DXSHADER_PACKMATRIX_ROWMAJOR | D3DXSHADER_PACKMATRIX_COLUMNMAJOR;

// A buffer that no call has filled is null and reads as no bytes, so a failure without a report
// still ends in FirstError's default message.
ByteSpan BytesOf(const Buffer& buffer) {
    return buffer ? AsBytes(buffer->GetBufferPointer(), buffer->GetBufferSize()) : ByteSpan();
}

std::string_view BeforeNul(ByteSpan bytes) { return ByteReader(bytes).FixedText(bytes.size()); }

bool SystemCompilesEffects(IDirect3DDevice9* device) {
    // Runs once in the life of the process, with the first device that gets here; later calls
    // reuse the answer whatever their device.
    static const bool compiles = [device] {
        constexpr std::string_view kProbe =
            "float4 f() : COLOR { return 1; } technique t { pass p { PixelShader = compile ps_2_0 f(); } }";
        ComPtr<ID3DXEffect> effect;
        // E_NOTIMPL alone counts as a no. After another failure the system still gets the text and
        // reports for itself.
        return D3DXCreateEffect(device, kProbe.data(), kProbe.size(), nullptr, nullptr, 0, nullptr, effect.Put(),
                                nullptr) != E_NOTIMPL;
    }();
    return compiles;
}

/// Passes the caller's included texts on with their lines marked.
class MarkingIncludes final : public ID3DXInclude {
public:
    MarkingIncludes(ID3DXInclude* includes, fx::LineMap& lines) : includes_(includes), lines_(lines) {}

    HRESULT __stdcall Open(D3DXINCLUDE_TYPE type, const char* name, const void*, const void** data,
                           UINT* size) override {
        constexpr size_t kMaxIncludes = 256;  // ends a text that includes itself
        const void* original = nullptr;
        UINT original_size = 0;
        // texts_ never shrinks, so this limits the includes of the whole effect, not their depth:
        // the 257th is refused.
        if (!includes_ || texts_.size() == kMaxIncludes) return E_FAIL;
        // The parent text that the preprocessor knows is one of our marked copies, a pointer the
        // caller never gave out, so the caller gets null in its place.
        if (const HRESULT result = includes_->Open(type, name, nullptr, &original, &original_size); FAILED(result))
            return result;

        const std::string& text =
            texts_.emplace_back(lines_.Mark(BeforeNul(AsBytes(original, original ? original_size : 0)), name));
        // The marked copy is complete by now, so the caller can have its own text back at once.
        includes_->Close(original);
        *data = text.data();
        *size = text.size();
        return S_OK;
    }

    // Nothing to free: the copies stay until this object goes, after preprocessing has ended.
    HRESULT __stdcall Close(const void*) override { return S_OK; }

private:
    ID3DXInclude* includes_;
    fx::LineMap& lines_;
    // A list, because the preprocessor holds pointers into these strings and further includes must
    // not move them.
    std::list<std::string> texts_;
};

/// The first error in a report of the system's tools, whose lines read "name:12:3: E5000: text" or "Line 12: text";
/// warnings have a W for the E. The line is 0 if it names none.
fx::Error FirstError(std::string_view report) {
    // Warnings are dropped while another line follows, so a report of warnings alone keeps its
    // last line.
    while (report.substr(0, report.find('\n')).find(": W") != std::string_view::npos &&
           report.find('\n') != std::string_view::npos) {
        report.remove_prefix(report.find('\n') + 1);
    }
    report = report.substr(0, report.find('\n'));

    fx::Error error{0, "the shader does not compile"};
    const size_t number = report.starts_with("Line ") ? report.find(' ') : report.find(':');
    if (number != std::string_view::npos)
        std::from_chars(report.data() + number + 1, report.data() + report.size(), error.line);
    if (const size_t text = report.find(": "); text != std::string_view::npos) error.message = report.substr(text + 2);
    return error;
}

std::optional<fx::Error> Assemble(fx::Shader& shader) {
    Buffer code, report;
    if (FAILED(D3DXAssembleShader(shader.source.data(), shader.source.size(), nullptr, nullptr, 0, code.Put(),
                                  report.Put()))) {
        fx::Error error = FirstError(BeforeNul(BytesOf(report)));
        error.line = shader.line + std::max(error.line, 1) - 1;
        return error;
    }
    shader.code.assign(BytesOf(code).begin(), BytesOf(code).end());
    return std::nullopt;
}

/// The profiles to try. The system's compiler lacks much below model 3, and writes no sound model 1 pixel shader.
std::vector<std::string> ProfilesFrom(const std::string& requested) {
    std::vector<std::string> profiles;
    if (!requested.starts_with("ps_1_")) profiles.push_back(requested);
    for (const char* model : {"2_0", "3_0"}) {
        const std::string higher = requested.substr(0, 3) + model;
        // Comparing as text is enough for these names: vs_1_1 gives itself, vs_2_0 and vs_3_0,
        // ps_1_4 gives ps_2_0 and ps_3_0, and ps_2_b gives itself and ps_3_0. The list is never
        // empty.
        if (higher > requested) profiles.push_back(higher);
    }
    return profiles;
}

std::optional<fx::Error> Compile(fx::Shader& shader, const std::string& hlsl, DWORD flags) {
    Buffer code, report;
    for (const std::string& profile : ProfilesFrom(shader.profile)) {
        if (SUCCEEDED(D3DXCompileShader(hlsl.data(), hlsl.size(), nullptr, nullptr, shader.source.c_str(),
                                        profile.c_str(), flags & kShaderFlags, code.Put(), report.Put(), nullptr))) {
            shader.code.assign(BytesOf(code).begin(), BytesOf(code).end());
            return std::nullopt;
        }
    }
    fx::Error error = FirstError(BeforeNul(BytesOf(report)));
    // The compiler sees the whole text with its line feeds in place, so its line numbers already
    // fit; without one, the line of the shader's own declaration serves.
    if (error.line == 0) error.line = shader.line;
    return error;
}

/// The compiled effect, or the message that says why there is none.
std::variant<Bytes, std::string> CompileEffect(std::string_view source, const D3DXMACRO* macros, ID3DXInclude* includes,
                                               DWORD flags) {
    fx::LineMap lines;
    MarkingIncludes marking_includes(includes, lines);
    const std::string marked = lines.Mark(source, "");
    Buffer preprocessed, report;
    if (FAILED(D3DXPreprocessShader(marked.data(), marked.size(), macros, &marking_includes, preprocessed.Put(),
                                    report.Put()))) {
        // The table behind Origin is filled by Unmark, which has not run yet, so the report's own
        // line number is used.
        const fx::Error error = FirstError(BeforeNul(BytesOf(report)));
        return Str_Format("(%d): error: %s", error.line, error.message.c_str());
    }

    const auto describe = [&](const fx::Error& error) {
        return lines.Origin(error.line) + ": error: " + error.message;
    };
    // The unmarked text is a temporary that ends with this statement. That works because a
    // Description owns its strings and keeps no view of the text.
    auto parsed = fx::Parse(lines.Unmark(BeforeNul(BytesOf(preprocessed))));
    if (const auto* error = std::get_if<fx::Error>(&parsed)) return describe(*error);

    auto& effect = std::get<fx::Description>(parsed);
    for (fx::Shader& shader : effect.shaders) {
        if (const auto error = shader.profile.empty() ? Assemble(shader) : Compile(shader, effect.hlsl, flags))
            return describe(*error);
    }
    return fx::Write(effect);
}

}  // namespace

HRESULT CreateEffect(IDirect3DDevice9* device, ByteSpan source, const D3DXMACRO* macros, ID3DXInclude* includes,
                     DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect, ID3DXBuffer** errors) {
    if (ByteReader(source).U32() == fx::kCompiledEffectTag || SystemCompilesEffects(device)) {
        return D3DXCreateEffect(device, source.data(), source.size(), macros, includes, flags, pool, effect, errors);
    }

    // Direct3D leaves the x87 at 24 bits, where the C library would drop the low bits of a colour word.
    const unsigned x87_control = _control87(0, 0);
    // The mask confines the change to the precision bits, and the old setting is back before the
    // system loads the result.
    _control87(_PC_53, _MCW_PC);
    const auto compiled = CompileEffect(BeforeNul(source), macros, includes, flags);
    _control87(x87_control, _MCW_PC);

    if (const auto* bytes = std::get_if<Bytes>(&compiled)) {
        // Macros and includes are already worked into the bytes, so none are passed on.
        return D3DXCreateEffect(device, bytes->data(), bytes->size(), nullptr, nullptr, flags, pool, effect, errors);
    }
    const std::string& message = std::get<std::string>(compiled);
    // The extra byte is the closing NUL, which callers that read the buffer as a C string rely on.
    if (errors && SUCCEEDED(D3DXCreateBuffer(message.size() + 1, errors))) {
        std::memcpy((*errors)->GetBufferPointer(), message.c_str(), message.size() + 1);
    }
    *effect = nullptr;
    return E_FAIL;
}

}  // namespace tesmar
