// The block `MATERIAL name { ... }`. One table gives the names of a material's numbers and flags both to the block and
// to the `material.field` of expressions.
#include <algorithm>
#include <utility>

#include "base/text.h"
#include "core/objects/object.h"
#include "gfx/definitions/definitions.h"
#include "gfx/material/effect.h"
#include "gfx/material/material.h"
#include "script/definitions/definition_loop.h"
#include "script/function.h"
#include "script/operands/field_table.h"
#include "script/text/params.h"

namespace tesmar {
namespace {

// Material definitions reach a MATERIAL here by two routes: a block in a script, opened by
// Wdl_MaterialStart and closed by EndBlock, and an initialiser text, read by Mtl_DefineFromText.
// Both point being_defined at the material and have Wdl_MaterialParam handle its statements. That
// function looks the keyword up in kFields and writes the value at the offset the table gives. The
// block route finishes in Wdl_MaterialEnd, which limits values once the block has been read.
constexpr size_t kFlagsWord = offsetof(MATERIAL, flags);

// Skins count from 1 and their pointers lie side by side, so SKIN3 is found two pointers after the
// start of skin.
constexpr WdlFieldDesc SkinField(const char* name, int number) {
    return PointerField(name, offsetof(MATERIAL, skin) + (number - 1) * sizeof(BMAP*), WdlType::kBmap);
}

// The matrix is a run of vars with four to a row, so MATRIX3 starts at element 8 and covers 8 to
// 11.
constexpr WdlFieldDesc MatrixRow(const char* name, int number) {
    return ArrayField(name, offsetof(MATERIAL, matrix) + (number - 1) * 4 * sizeof(var), 4);
}

constexpr WdlFieldDesc kFields[] = {
    VarField("AMBIENT_RED", offsetof(MATERIAL, ambient.red)),
    VarField("AMBIENT_GREEN", offsetof(MATERIAL, ambient.green)),
    VarField("AMBIENT_BLUE", offsetof(MATERIAL, ambient.blue)),
    VarField("DIFFUSE_RED", offsetof(MATERIAL, diffuse.red)),
    VarField("DIFFUSE_GREEN", offsetof(MATERIAL, diffuse.green)),
    VarField("DIFFUSE_BLUE", offsetof(MATERIAL, diffuse.blue)),
    VarField("SPECULAR_RED", offsetof(MATERIAL, specular.red)),
    VarField("SPECULAR_GREEN", offsetof(MATERIAL, specular.green)),
    VarField("SPECULAR_BLUE", offsetof(MATERIAL, specular.blue)),
    VarField("EMISSIVE_RED", offsetof(MATERIAL, emissive.red)),
    VarField("EMISSIVE_GREEN", offsetof(MATERIAL, emissive.green)),
    VarField("EMISSIVE_BLUE", offsetof(MATERIAL, emissive.blue)),
    VarField("MAP_RED", offsetof(MATERIAL, map.red)),
    VarField("MAP_GREEN", offsetof(MATERIAL, map.green)),
    VarField("MAP_BLUE", offsetof(MATERIAL, map.blue)),
    VarField("POWER", offsetof(MATERIAL, power)),
    VarField("ALPHA", offsetof(MATERIAL, alpha)),
    VarField("ALBEDO", offsetof(MATERIAL, albedo)),
    VarField("SCALE1", offsetof(MATERIAL, scale1)),
    VarField("SCALE2", offsetof(MATERIAL, scale2)),
    VarField("CYCLE", offsetof(MATERIAL, cycle)),
    ArrayField("SKILL", offsetof(MATERIAL, skill), kMaterialSkills),
    SkinField("SKIN1", 1),
    SkinField("SKIN2", 2),
    SkinField("SKIN3", 3),
    SkinField("SKIN4", 4),
    PointerField("EVENT", offsetof(MATERIAL, event), WdlType::kFunction),
    PointerField("EFFECT", offsetof(MATERIAL, effect_source), WdlType::kString),
    VarField("MATRIX", offsetof(MATERIAL, matrix)),
    MatrixRow("MATRIX1", 1),
    MatrixRow("MATRIX2", 2),
    MatrixRow("MATRIX3", 3),
    MatrixRow("MATRIX4", 4),
    FlagField("TRANSLUCENT", kFlagsWord, kMtlTranslucent),
    FlagField("PASS_SOLID", kFlagsWord, kMtlPassSolid),
    FlagField("UVMAP", kFlagsWord, kMtlUvMap),
    FlagField("NORMALMAP", kFlagsWord, kMtlNormalMap),
    FlagField("TANGENT", kFlagsWord, kMtlTangent),
    FlagField("ENABLE_RENDER", kFlagsWord, kMtlEnableRender),
    FlagField("ENABLE_VIEW", kFlagsWord, kMtlEnableView),
    FlagField("ENABLE_TREE", kFlagsWord, kMtlEnableTree),
    FlagField("AUTORELOAD", kFlagsWord, kMtlAutoReload),
    FlagField("OVERRIDE", kFlagsWord, kMtlOverride),
};

// Target of the readers below, and null outside a definition. ValueOf, ReadFlags and ReadPointer
// use it unchecked, so they rely on the test at the top of Wdl_MaterialParam.
MATERIAL* being_defined = nullptr;

const WdlFieldDesc* FindField(std::string_view name) { return Wdl_FindField(kFields, name); }

// The field's place is a distance in bytes, hence the step through std::byte. Value has to match
// the field's type, since nothing here checks it.
template <typename Value>
Value& ValueOf(const WdlFieldDesc& field) {
    return *reinterpret_cast<Value*>(reinterpret_cast<std::byte*>(being_defined) + field.place);
}

// FLAGS = name | name ...;
WdlResult ReadFlags() {
    while (Wdl_PeekParam()) {
        const auto name = Wdl_GetFlagParam();
        if (!name) return WdlResult::kFailed;
        const WdlFieldDesc* field = FindField(name->text);
        // The table also holds numbers and pointers, so a known name such as POWER is refused here
        // as well.
        if (!field || field->type != WdlType::kFlag) return Wdl_Refuse("Flag unknown", name->text);
        // Flags are only added, so several FLAGS statements accumulate, and names read before an
        // unknown one stay set.
        being_defined->flags |= field->mask_or_count;
    }
    return WdlResult::kHandled;
}

// SKINn = bitmap;  EVENT = function;  EFFECT = file or text;
WdlResult ReadPointer(const WdlFieldDesc& field) {
    const auto parameter = Wdl_GetParam();
    if (!parameter) return WdlResult::kFailed;
    // The effect text goes through Mtl_SetEffectSource instead of being stored at the field's
    // offset like the pointers below.
    if (field.type == WdlType::kString) {
        Mtl_SetEffectSource(being_defined, parameter->text);
        return WdlResult::kHandled;
    }
    // In kFields only bitmaps and functions get this far. A further pointer type added to the
    // table would be taken for a function unless it gets its own case here.
    void* target = field.type == WdlType::kBmap ? Obj_FindByName(parameter->text, ObjectKind::kBmap)
                                                : Func_Declare(parameter->text);
    if (!target) return Wdl_Refuse("Parameter unknown", parameter->text);
    ValueOf<void*>(field) = target;
    return WdlResult::kHandled;
}

WdlResult Wdl_MaterialParam() {
    if (!being_defined) return WdlResult::kIgnored;
    // FLAGS has no row in kFields, so it must be caught before the look-up, which would refuse it.
    if (Wdl_KeywordIs("FLAGS")) return ReadFlags();
    if (Wdl_KeywordIndexedNumber("SKILL", being_defined->skill)) return WdlResult::kHandled;

    const WdlFieldDesc* field = FindField(Wdl_Keyword());
    // Flags may be named only within a FLAGS statement. The prefix test shuts out MATRIX and
    // MATRIX1 to MATRIX4 together; their rows in the table serve expressions.
    if (!field || field->type == WdlType::kFlag || Str_StartsWith(field->name, "MATRIX") ||
        (field->sub & kFieldIndexed)) {
        return Wdl_Refuse("Keyword unknown", Str_View(being_defined->name), Wdl_Keyword());
    }
    if (field->type != WdlType::kNumber) return ReadPointer(*field);
    Wdl_KeywordNumber(field->name, ValueOf<var>(*field));
    return WdlResult::kHandled;
}

void EndBlock() {
    // The pointer is cleared as it is handed over, so a second call does nothing and later
    // statements are ignored until another material is begun.
    if (being_defined) Wdl_MaterialEnd(std::exchange(being_defined, nullptr));
}

// MATERIAL name {
WdlResult Wdl_MaterialStart() {
    const auto name = Wdl_GetParam();
    if (!name) return WdlResult::kFailed;
    // If Mtl_Create returns null after this, both handlers find being_defined null and leave
    // everything alone.
    Wdl_BeginBlock(Wdl_MaterialParam, EndBlock);
    being_defined = Mtl_Create(nullptr, name->text);
    return being_defined ? WdlResult::kHandled : WdlResult::kFailed;
}

}  // namespace

void Wdl_AddMaterialKeywords() {
    // A block that was never closed would otherwise leave its material as the target for this run.
    being_defined = nullptr;
    Wdl_AddBlockKeyword("MATERIAL", Wdl_MaterialStart);
    Wdl_SetFieldTable(WdlType::kMaterial, kFields);
}

const char* Mtl_DefineFromText(const char* text, MATERIAL* material) {
    std::string_view body = Str_View(text);
    // Only the opening brace is removed, so "{ power = 5; }" is parsed as " power = 5; }". An
    // empty text leaves the material as it was.
    if (body.starts_with('{')) body.remove_prefix(1);
    // The previous target is put back afterwards, so an initialiser read in the middle of a block
    // does not cut that block off from its own material.
    MATERIAL* const outer = std::exchange(being_defined, material);
    if (!body.empty()) Wdl_ParseBody(body, Wdl_MaterialParam);
    being_defined = outer;
    return Wdl_EscMessage();
}

void Wdl_MaterialEnd(MATERIAL* material) {
    material->diffuse.blue = std::clamp(material->diffuse.blue, 0, Var_FromInt(255));
    // Alpha is a var, so its limits are converted too: 130 ends up as 100 and -5 as 0.
    material->alpha = std::clamp(material->alpha, 0, Var_FromInt(100));
}

}  // namespace tesmar
