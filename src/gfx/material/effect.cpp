// An effect is compiled by the first update of its material after the device exists. All that follows from the effect
// (handles, flags, bindings) is found then, and goes when the effect is released.
#include "gfx/material/effect.h"

#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>

#include "base/text.h"
#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/files/files.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "gfx/device/d3d_error.h"
#include "gfx/material/effect_bindings.h"
#include "gfx/material/effect_include.h"
#include "gfx/material/material.h"
#include "platform/com_ptr.h"
#include "platform/effect/create_effect.h"
#include "platform/fault_guard.h"

namespace tesmar {
namespace {

constexpr size_t kMaxFileNameLength = 127;
constexpr size_t kMaxErrorLength = 3839;
constexpr size_t kMaxMessageLength = 4095;
constexpr var kReloadInterval = Var_FromInt(4);  // ticks
constexpr var kReloadAll = Var_FromInt(2);       // a bit of `mtl_mode`

/// What a material knows of its effect beyond the fields that scripts see.
struct CompiledEffect {
    uint32_t declared_flags = 0;
    uint32_t added_flags = 0;  ///< those of the declared ones that the material did not have already
    EffectBindings bindings;
};

struct Effects {
    std::unordered_map<const MATERIAL*, CompiledEffect> compiled;
    ComPtr<ID3DXEffectPool> pool;
    CIncludeManager includes;
    var ticks = 0;
    bool reload_due = false;
};
Effects effects;

/// A script may have put a STRING in place of the characters.
std::string_view SourceOf(const MATERIAL* material) { return Str_View(Str_ArgOrNull(material->effect_source)); }

bool IsFileName(std::string_view source) {
    return source.size() <= kMaxFileNameLength && Str_FindNoCase(source, ".fx") != source.npos;
}

/// 0 for a file that is not on disk.
uint32_t ModificationTime(std::string_view name) {
    const auto location = File_Locate(name);
    struct stat status;
    const bool on_disk =
        location && location->source == FileLocation::Source::kDisk && stat(location->path.c_str(), &status) == 0;
    return on_disk ? static_cast<uint32_t>(status.st_mtime) : 0;
}

void ReleaseIfChanged(MATERIAL* material) {
    const bool watched = (material->flags & kMtlAutoReload) || (ev::mtl_mode & kReloadAll);
    if (!watched || material->effect_file_time == 0 ||
        ModificationTime(SourceOf(material)) <= material->effect_file_time)
        return;
    // The flag may have come from the effect, and must outlast a version that does not compile.
    const uint32_t auto_reload = material->flags & kMtlAutoReload;
    Mtl_ReleaseEffect(material, false);
    material->flags |= auto_reload;
    effects.includes.Forget();
}

void DropSource(MATERIAL* material) {
    const char* source = std::exchange(material->effect_source, nullptr);
    // A script may have assigned a text of its own since.
    if ((material->flags & kMtlOwnsSource) && Mem_IsBlock(source) && Str_ArgOrNull(source) == source) Mem_Free(source);
    material->flags &= ~kMtlOwnsSource;
    material->effect_file_time = 0;
}

/// Line `number` of the text, counted from 1.
std::optional<std::string_view> LineOf(std::string_view text, int number) {
    for (; number >= 1; --number) {
        const size_t end = text.find_first_of("\r\n");
        if (number == 1) return text.substr(0, end);
        if (end == text.npos) break;
        text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    return std::nullopt;
}

void ReportCompileError(const MATERIAL* material, std::string_view source, const std::string& error) {
    std::string message = (std::string(Str_View(material->name)) + error).substr(0, kMaxErrorLength);
    if (const auto line = error.starts_with('(') ? LineOf(source, std::atoi(&error[1])) : std::nullopt) {
        message += "\n> " + std::string(*line) + " <";
    }
    Err_Raise(kErrEffect, message.substr(0, kMaxMessageLength));
}

/// The flag that an effect sets by declaring a bool of its name, or 0.
uint32_t FlagNamed(std::string_view name) {
    constexpr std::pair<std::string_view, MaterialFlag> kFlags[] = {{"AUTORELOAD", kMtlAutoReload},
                                                                    {"TRANSLUCENT", kMtlTranslucent},
                                                                    {"PASS_SOLID", kMtlPassSolid},
                                                                    {"REQUIRE_NORMAL", kMtlRequireNormal},
                                                                    {"REQUIRE_HEIGHT", kMtlRequireHeight}};
    for (const auto& [flag_name, flag] : kFlags) {
        if (Str_EqualNoCase(name, flag_name)) return flag;
    }
    return 0;
}

void ReadParameters(ID3DXEffect& effect, UINT count, CompiledEffect& compiled) {
    for (UINT index = 0; index < count; ++index) {
        const D3DXHANDLE parameter = effect.GetParameter(nullptr, index);
        D3DXPARAMETER_DESC description;
        if (FAILED(effect.GetParameterDesc(parameter, &description)) || !description.Name) continue;
        if (description.Type == D3DXPT_BOOL) compiled.declared_flags |= FlagNamed(description.Name);
        if (Str_View(description.Name) == "matTangent") compiled.declared_flags |= kMtlTangent;
        compiled.bindings.Add(parameter, description);
    }
    if (!compiled.bindings.Empty()) compiled.declared_flags |= kMtlScriptParams;
}

/// What follows `word` in the name; nothing if it does not occur.
std::optional<std::string_view> After(const char* name, std::string_view word) {
    const size_t position = Str_View(name).find(word);
    return position == std::string_view::npos ? std::nullopt
                                              : std::optional(Str_View(name).substr(position + word.size()));
}

void ReadFirstPass(MATERIAL* material, D3DXHANDLE technique, CompiledEffect& compiled) {
    const D3DXHANDLE pass = material->effect->GetPass(technique, 0);
    D3DXPASS_DESC description;
    if (!pass || FAILED(material->effect->GetPassDesc(pass, &description))) return;
    if (description.pVertexShaderFunction || description.pPixelShaderFunction)
        compiled.declared_flags |= kMtlUsesShaders;
    const auto digits = After(description.Name, "_repeat");
    for (size_t i = 0; digits && i < std::size(material->repeat); ++i) {
        material->repeat[i] = static_cast<uint8_t>(i < digits->size() ? std::clamp((*digits)[i] - '0', 1, 4) : 1);
    }
}

/// Puts the technique into the slot for the level of detail that `digit` starts with, if it does.
void TakeForLod(std::span<EffectHandle, kEffectLods> slots, std::string_view digit, D3DXHANDLE technique) {
    const int lod = digit.empty() ? 0 : digit.front() - '0';
    if (lod >= 1 && lod < kEffectLods) slots[lod] = technique;
}

void ReadTechniques(MATERIAL* material, UINT count, CompiledEffect& compiled) {
    D3D_TexCoordIndex01();  // validation looks at the stages as they are
    for (UINT index = 0; index < count; ++index) {
        const D3DXHANDLE technique = material->effect->GetTechnique(index);
        D3DXTECHNIQUE_DESC description;
        if (FAILED(material->effect->ValidateTechnique(technique)) ||
            FAILED(material->effect->GetTechniqueDesc(technique, &description))) {
            continue;
        }
        if (!material->techniques[0]) {
            std::ranges::fill(material->techniques, technique);
            std::ranges::fill(material->lightmap_techniques, technique);
            ReadFirstPass(material, technique, compiled);
        }
        if (const auto rest = After(description.Name, "lod")) TakeForLod(material->techniques, *rest, technique);
        if (const auto rest = After(description.Name, "_lm")) {
            if (rest->empty()) std::ranges::fill(material->lightmap_techniques, technique);
            TakeForLod(material->lightmap_techniques, *rest, technique);
        }
    }
    if (!material->techniques[0]) Diag_Printf("\nNo valid technique in %s", material->name ? material->name : "");
}

void Adopt(MATERIAL* material, CompiledEffect compiled) {
    compiled.added_flags = compiled.declared_flags & ~material->flags;
    material->flags |= compiled.declared_flags | kMtlOwnsEffect;
    effects.compiled[material] = std::move(compiled);
}

void Inspect(MATERIAL* material) {
    ID3DXEffect& effect = *material->effect;
    D3DXEFFECT_DESC description = {};
    effect.GetDesc(&description);
    CompiledEffect compiled;
    ReadParameters(effect, description.Parameters, compiled);
    ReadTechniques(material, description.Techniques, compiled);
#define TESMAR_FIND_HANDLE(name) material->constants.name = effect.GetParameterByName(nullptr, #name);
    TESMAR_EFFECT_CONSTANTS(TESMAR_FIND_HANDLE)
#undef TESMAR_FIND_HANDLE
    material->repeat_constant = effect.GetParameterByName(nullptr, "iRepeat");
    Adopt(material, std::move(compiled));
}

void CompileText(MATERIAL* material, std::string_view text) {
    if (!effects.pool) D3DXCreateEffectPool(effects.pool.Put());
    ComPtr<ID3DXEffect> effect;
    ComPtr<ID3DXBuffer> errors;
    // D3DX trusts the offsets in a compiled effect, and crashes on a file that is cut or forged.
    HRESULT result = D3DXERR_INVALIDDATA;
    const auto fault = RunGuarded([&] {
        result = CreateEffect(D3D_GetDevice(), AsBytes(text), nullptr, &effects.includes, 0, effects.pool.Get(),
                              effect.Put(), errors.Put());
    });
    if (fault) static_cast<void>(effect.Detach());  // half made, and not safe to release
    if (SUCCEEDED(result)) {
        material->effect = effect.Detach();
        Inspect(material);
        return;
    }
    material->flags |= kMtlEffectFailed;
    const std::string error =
        errors ? std::string(
                     ByteReader(errors->GetBufferPointer(), errors->GetBufferSize()).FixedText(errors->GetBufferSize()))
               : ": " + D3D_ErrorText(result);
    ReportCompileError(material, text, error);
}

void CompileFile(MATERIAL* material, const std::string& name) {
    const bool reloading = material->effect_file_time != 0;
    const uint32_t time = ModificationTime(name);
    if (const FileData file = File_LoadReport(name)) {
        material->effect_file_time = time;
        CompileText(material, file.Text());
    } else if (!reloading) {  // else an editor may be in the middle of saving it
        DropSource(material);
        Err_Raise(kErrOpenModel, name);
    }
}

}  // namespace

void Effect_Compile(MATERIAL* material) {
    if (effects.reload_due) ReleaseIfChanged(material);
    if (!material->effect_source || material->effect || (material->flags & kMtlEffectFailed) || !D3D_HasDevice())
        return;
    const std::string source(SourceOf(material));
    if (source.empty()) return;
    IsFileName(source) ? CompileFile(material, source) : CompileText(material, source);
}

void Effect_BindScriptParams(MATERIAL* material) {
    if (!material->effect || !(material->flags & kMtlScriptParams)) return;
    const auto found = effects.compiled.find(material);
    if (found != effects.compiled.end()) found->second.bindings.Apply(*material->effect);
}

void Mtl_ReleaseEffect(MATERIAL* material, bool with_source) {
    if (with_source) DropSource(material);
    // A material event that runs while an object is drawn may reload or drop the effect it is being drawn with.
    if (material->effect && engine.render_d3dxeffect == material->effect) engine.render_d3dxeffect = nullptr;
    if (const auto node = effects.compiled.extract(material)) material->flags &= ~node.mapped().added_flags;
    if (material->flags & kMtlOwnsEffect) ReleaseAndClear(material->effect);
    material->effect = nullptr;
    material->flags &= ~(kMtlOwnsEffect | kMtlEffectFailed);
    material->constants = {};
    material->repeat_constant = nullptr;
    std::ranges::fill(material->repeat, 0);
    std::ranges::fill(material->techniques, nullptr);
    std::ranges::fill(material->lightmap_techniques, nullptr);
}

void Mtl_SetEffectSource(MATERIAL* material, std::string_view source) {
    const char* copy = Mem_CopyText(source, "EFX");  // first, for it may be the material's own
    Mtl_ReleaseEffect(material, true);
    material->effect_source = copy;
    material->flags |= kMtlOwnsSource;
}

void Mtl_ShareEffect(MATERIAL* target, MATERIAL* source) {
    if (target != source) Mtl_ReleaseEffect(target, true);
    Mtl_Update(source);
    if (target == source || !source->effect) return;

    target->effect = ComPtr<ID3DXEffect>::Share(source->effect).Detach();
    target->constants = source->constants;
    target->repeat_constant = source->repeat_constant;
    std::ranges::copy(source->repeat, target->repeat);
    std::ranges::copy(source->techniques, target->techniques);
    std::ranges::copy(source->lightmap_techniques, target->lightmap_techniques);
    Adopt(target, effects.compiled[source]);
}

uint32_t Effect_DeclaredFlags(const MATERIAL* material) {
    const auto found = effects.compiled.find(material);
    return found != effects.compiled.end() ? found->second.declared_flags : 0;
}

void Effect_ForgetBitmap(BMAP* bitmap) {
    for (auto& [material, compiled] : effects.compiled) compiled.bindings.Forget(bitmap);
}

void Effect_FrameUpdate() {
    effects.ticks += ev::time_frame;
    effects.reload_due = effects.ticks > kReloadInterval;
    if (effects.reload_due) effects.ticks %= kReloadInterval;
}

void Mtl_DeviceEvent(DeviceEvent event) {
    for (MATERIAL* material = Mtl_First(); material; material = material->next) {
        if (!material->effect) continue;
        switch (event) {
            case DeviceEvent::Lost: material->effect->OnLostDevice(); break;
            case DeviceEvent::Reset: material->effect->OnResetDevice(); break;
            case DeviceEvent::Destroyed: Mtl_ReleaseEffect(material, false); break;
        }
    }
    // Effects that are compiled after a reset must still share parameters with those compiled before it.
    if (event == DeviceEvent::Destroyed) effects.pool.Reset();
}

void Effect_Close() { effects = {}; }

}  // namespace tesmar
